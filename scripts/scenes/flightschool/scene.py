"""The lesson scene "FlightSchool": environments, aircraft, cameras, lessons, manager, panels."""

import copy, json
from common import *
from lessons import L, B


# What ends each lesson that does not end at the green arch.
GOALS = {
    5: 'Hold the glass corridor for 35 seconds',
    8: 'Through every waypoint to the green arch',
    9: 'Touch down in the green zone on the runway',
    10: 'Clear the towers; reach the green arch',
    16: 'Through every waypoint to the green arch',
    17: 'Clear the towers; reach the green arch',
    18: 'Hold the glass corridor for 35 seconds',
    19: 'Touch down in the green zone on the runway',
    20: 'Past the towers, land in the green zone',
}


def write_all():
    career = json.load(open(ROOT + '/scenes/career.json'))
    canvas_c = [o for o in career['objects'] if o.get('name') == 'Canvas'][0]
    controls = copy.deepcopy([o for o in canvas_c['children'] if o.get('name') == 'Flight Controls'][0])
    controls['children'] = [c for c in controls['children'] if c.get('name') in ('Button', 'Throttle Caption', 'Throttle Hint', 'Pause', 'Keys')
                        or c.get('prefab') == 'prefabs/instruments/panel.json']
    for c in controls['children']:
        if c.get('name') == 'Pause':
            c['components'][-1]['onClick'] = [{'target': '/GameManager', 'operation': 'OnPouseAFTERaDS'}]
        if c.get('name') == 'Keys':
            # Upright, the lessons' hint cards stack above the throttle where the key line sits in
            # the other modes: the line goes above them.
            c['comment'] = "upright, above the throttle and the lessons' hint cards rather than beside them"
            c['components'][0]['portraitPosition'] = [0, 330]
    ground = copy.deepcopy([o for o in career['objects'] if o.get('name') == 'Ground'][0])
    # The terrain mesh is flat only near its middle; spread wider, it keeps every course and all four
    # runways on the flat, with the hills on the horizon.
    for part in ground['children']:
        if part.get('name') == 'Terrain':
            part['scale'] = [60000, 4000, 60000]
    airfield = copy.deepcopy([o for o in career['objects'] if o.get('name') == 'Airfield'][0])
    airfield['children'] = [c for c in airfield['children'] if c.get('name') in ('Tower', 'Tower Cab', 'Hangar 1', 'Hangar 2', 'Windsock', 'Sock')]

    def runway(name, p):
        return {'prefab': 'prefabs/career/runway.json', 'name': name, 'position': p}

    def forest(name, p):
        return {'prefab': 'prefabs/career/forest.json', 'name': name, 'position': p}

    def town(name, p):
        return {'prefab': 'prefabs/career/town.json', 'name': name, 'position': p}

    GM = '/GameManager'
    def gm_button(name, anchor, pos, size, color, op, caption, icon):
        return button(name, anchor, pos, size, color, GM, op, caption, icon)

    environments = obj('Environments', [{'type': 'SolidScenery'}], children=[
        obj('Meadow', children=[forest('Wood 1', [-260, 0, 1500]), forest('Wood 2', [260, 0, 2600]), forest('Wood 3', [-300, 0, 3600]),
                                forest('Wood 4', [B + 280, 0, 1800]), forest('Wood 5', [B - 320, 0, 3300]), town('Village', [700, 0, 1200]),
                                forest('Wood 6', [1200, 0, 3100]), town('Farm', [-900, 0, 2300]), forest('Wood 7', [B + 300, 0, 4600])],
            comment='green fields under a clear sky'),
        obj('Coast', active=False, children=[
            mesh('Sea', 'plane', {'color': '#2a6fb0', 'emissive': '#06182a'}, position=[-4200, 0.2, 3000], scale=[5000, 1, 12000]),
            mesh('Beach', 'plane', '#e8d8a8', position=[-1650, 0.15, 3000], scale=[300, 1, 12000]),
            mesh('Lighthouse', 'cylinder', '#f4f4f4', position=[-1700, 0, 2600], scale=[14, 60, 14]),
            mesh('Lamp', 'sphere', {'color': '#ffe08a', 'emissive': '#ffc040'}, position=[-1700, 62, 2600], scale=10),
            town('Harbour', [-1300, 0, 1600]), forest('Dunes Wood', [400, 0, 2200]), forest('Cliff Wood', [B - 300, 0, 2600]),
            town('Fishing Village', [B + 500, 0, 3600])],
            comment='sea and beach to the west, an evening sky'),
        obj('Highlands', active=False, children=[
            mesh('Peak 1', 'cone', '#7a8088', position=[-1400, 0, 3000], scale=[1200, 520, 1200]),
            mesh('Snow 1', 'cone', '#f4f6f8', position=[-1400, 184, 3000], scale=[360, 152, 360]),
            mesh('Peak 2', 'cone', '#6f767e', position=[1300, 0, 5200], scale=[1400, 600, 1400]),
            mesh('Snow 2', 'cone', '#f4f6f8', position=[1300, 214, 5200], scale=[400, 172, 400]),
            mesh('Peak 3', 'cone', '#7d848a', position=[B + 1500, 0, 3400], scale=[1100, 480, 1100]),
            mesh('Snow 3', 'cone', '#f4f6f8', position=[B + 1500, 169, 3400], scale=[330, 142, 330]),
            forest('Pines 1', [-280, 0, 1700]), forest('Pines 2', [300, 0, 3200]), forest('Pines 3', [B - 280, 0, 2300])],
            comment='grey peaks with snow under an overcast sky'),
    ])

    def aircraft(name, x, color):
        return {'prefab': 'prefabs/school/aeroplane.json', 'name': name, 'position': [x, 1.2, 0],
                'overrides': {'#AeroplaneController': {'coinText': '/Canvas/Coin Bar/Coins'},
                              '#AeroplaneUserControl4Axis': {'button': '/Canvas/Flight Controls/Button'},
                              'Model#MeshRenderer': {'material': color}}}

    def camera(name, target, x):
        return obj(name, [{'type': 'Camera', 'fieldOfView': 60},
                          {'type': 'FollowCamera', 'target': target, 'distance': 26, 'height': 4.5, 'followSpeed': 5}],
                   position=[x, 5.7, -26], active=False)

    lessons = obj('Lessons', [{'type': 'SolidScenery'}], children=[
        {'prefab': f'prefabs/school/lesson{n:02d}.json',
         'overrides': {'Finish#PlaneTrigger': {'Player': '/Aircraft/Trainer' if setup == 'one' else '/Aircraft/Jet'}}}
        if any(isinstance(c, dict) and c.get('name') == 'Finish' for c in children) else
        {'prefab': f'prefabs/school/lesson{n:02d}.json'}
        for n, setup, title, brief, children in L])

    NAMES = ['leveloneobjects', 'leveltwoobjects', 'levelthreeobjects', 'levelfourobjects', 'levelfiveobjects', 'levelssixobjects',
             'levelssevenobjects', 'levelseightobjects', 'levelsnineobjects', 'levelstenobjects', 'levelselevenobjects',
             'levelstwelveobjects', 'levelsthirteenobjects', 'levelsfourteenobjects', 'levelsfifteenobjects', 'levelssixteenobjects',
             'levelsseventeenobjects', 'levelseightteenobjects', 'levelsnineteenobjects', 'levelstwentyteenobjects']

    manager = {'type': 'GameManager1', 'skyboxes': SKIES, 'ControlFreek': '/Canvas/Flight Controls', 'InfoText': '/Canvas/Info',
               'environments': ['/Environments/Meadow', '/Environments/Coast', '/Environments/Highlands'],
               'timermaintext': '/Canvas/Clock/Time#Text',
               'Startpanelinstrctn': '/Canvas/Instruction Panel', 'levelfailpanel': '/Canvas/Fail Panel',
               'levelcompletepanel': '/Canvas/Complete Panel', 'pausepanel': '/Canvas/Pause Panel', 'quitpanel': '/Canvas/Quit Panel',
               'trotlespeedupimg': '/Lessons/Lesson 1/Hints/Throttle Up', 'trottlehandupsimg': '/Canvas/Hints/Lever Up',
               'tiltbackimgtxt': '/Canvas/Hints/Pull Back', 'speedslowimgtxt': '/Canvas/Hints/Slow Down',
               'hitwaypointstxt': '/Canvas/Hints/Waypoint', 'lowalitude': '/Canvas/Hints/Too Low',
               'airportnew': '/GameManager#AudioSource', 'planeone': '/Aircraft/Trainer', 'planetwo': '/Aircraft/Jet',
               'camraone': '/Cameras/Trainer Camera', 'camratwo': '/Cameras/Jet Camera'}
    for i, name in enumerate(NAMES):
        manager[name] = f'/Lessons/Lesson {i + 1}'
    layout = {'type': 'LevelObjects', 'gm': '/GameManager', 'briefings': [f'/Canvas/Instruction Panel/Lesson {n}' for n in range(1, 21)],
              'goals': [f'/Canvas/Info/Lesson {n}' for n in range(1, 21)]}

    def hint(name, anchor, pos, size, color, icon, words, fontSize=30, upright=None):
        kids = []
        if icon:
            kids.append(ui('Icon', 'left', [14, 0], [size[1] - 28, size[1] - 28], [image('#00000000', 'none', icon=icon)]))
            kids.append(label('Text', words, 'stretch', ((size[1] - 14) / 2, 0), (-(size[1] - 14) - 20, 0), fontSize=fontSize, bold=True))
        else:
            kids.append(label('Text', words, 'stretch', (0, 0), (-20, 0), fontSize=fontSize, bold=True))
        place = rect(anchor, pos, size) | ({'portraitPosition': upright} if upright else {})
        return obj(name, [place, image(color, radius=20)], kids, active=False)

    hints = obj('Hints', children=[
        hint('Lever Up', 'bottom-right', [-230, 200], [420, 96], '#16233ae0', 'throttle', 'Keep the lever up: full\npower until airborne', 26),
        # Upright the top-right pause button reaches down this far: the card goes below it.
        hint('Pull Back', 'top', [0, -160], [560, 84], '#2f7fe0e8', 'plane', 'Pull back gently to lift off', 30, [0, -200]),
        hint('Slow Down', 'center', [0, 150], [620, 100], '#ff9a1ce8', 'brake', 'SLOW DOWN: hold the AIR BRAKE', 32),
        hint('Waypoint', 'top', [0, -170], [380, 80], '#d8a400e8', 'star', 'WAYPOINT!', 40),
        hint('Too Low', 'center', [0, 60], [560, 100], '#c62f2fee', None, 'TOO LOW! Climb now', 44),
    ])

    def briefing(n, title, brief):
        return obj(f'Lesson {n}', active=False, children=[
            label('Title', f'LESSON {n}: {title.upper()}', 'top', (0, -110), (700, 56), fontSize=36, bold=True, color='#ffd23a'),
            ui('Body', 'top', [0, -160], [680, 150], [text(brief, 30, alignment='top'), {'type': 'TextDisplayy'}])])


    # Beside the panel's main button: the lesson's last run, and the list of all it keeps.
    def watch_buttons(panel_name):
        def watch(name, anchor, x, run, click, caption):
            return ui(name, anchor, [x, 140], [140, 96],
                      [image('#2f7fe0', radius=18), {'type': 'WatchButton', 'run': run},
                       {'type': 'Button', 'onClick': [click]}],
                      [ui('Label', 'stretch', [0, 0], [0, 0], [text(caption, 24, bold=True)])])
        return [watch('Watch', 'bottom-left', 30, 'last',
                      {'target': f'/Canvas/{panel_name}/Watch#WatchButton', 'operation': 'Watch'}, 'WATCH\nLAST'),
                watch('Runs', 'bottom-right', -30, 'any',
                      {'target': '/Canvas/Runs Panel#RunsPanel', 'operation': 'Open'}, 'ALL\nRUNS')]

    canvas = obj('Canvas', [{'type': 'Canvas', 'clickSound': 'click'}], [
        ui('Clock', 'top', [0, -20], [240, 60], [image('#16233ad8', radius=16)], [
            ui('Icon', 'left', [12, 0], [42, 42], [image('#00000000', 'none', icon='clock')]),
            label('Time', '00:00', 'right', (-20, 0), (160, 56), fontSize=34, bold=True, alignment='right')]),
        ui('Coin Bar', 'top-right', [-20, -20], [230, 60], [image('#16233ad8', radius=16)], [
            ui('Icon', 'left', [10, 0], [44, 44], [image('#00000000', 'none', icon='coin')]),
            label('Coins', '0', 'right', (-16, 0), (160, 56), fontSize=32, bold=True, alignment='right')]),
        # The goal line as play begins: most lessons end at the arch, some in a corridor or on a runway.
        # Upright it sits below the pause button rather than running under it.
        obj('Info', [rect('top', [0, -96], [900, 50]) | {'portraitPosition': [0, -290]}], [
            label(f'Lesson {n}', GOALS.get(n, 'Fly through the gates to the green arch'), 'stretch', (0, 0), (0, 0),
                  fontSize=30, bold=True) | {'active': False} for n in range(1, 21)]),
        hints,
        controls,
        panel('Instruction Panel', (760, 500), 'FLIGHT SCHOOL', '#2f7fe0',
              [briefing(n, title, brief) for n, setup, title, brief, children in L] + [
               gm_button('Play', 'bottom-right', [-30, 28], [300, 96], '#2a9d4b', 'playbtninstrct', "LET'S FLY", 'play'),
               gm_button('Back', 'bottom-left', [30, 28], [250, 96], '#5a6478', 'onbackbtninxtrct', 'LESSONS', 'back')]),
        panel('Fail Panel', (640, 470), 'LESSON FAILED', '#c62f2f', [
            label('Body', 'Out of time, or you touched something.\nHave another go!', 'top', (0, -112), (580, 90), fontSize=30),
            gm_button('Restart', 'bottom', [0, 140], [260, 96], '#2a9d4b', 'onrestartlvlfail', 'TRY AGAIN', 'restart'),
            *watch_buttons('Fail Panel'),
            gm_button('Lessons', 'bottom-left', [30, 28], [270, 96], '#5a6478', 'onbackbtninxtrct', 'LESSONS', 'back'),
            gm_button('Menu', 'bottom-right', [-30, 28], [270, 96], '#5a6478', 'onmainmenu', 'MENU', 'home')]),
        panel('Complete Panel', (640, 460), 'LESSON COMPLETE', '#22b14c', [
            label('Body', 'Well flown! On to the next lesson.', 'top', (0, -120), (580, 60), fontSize=30),
            gm_button('Next', 'bottom', [0, 140], [260, 96], '#2a9d4b', 'onnextlevel', 'NEXT', 'next'),
            *watch_buttons('Complete Panel'),
            gm_button('Restart', 'bottom-left', [30, 28], [270, 96], '#5a6478', 'onRestart', 'AGAIN', 'restart'),
            gm_button('Lessons', 'bottom-right', [-30, 28], [270, 96], '#5a6478', 'onbackbtninxtrct', 'LESSONS', 'back')],
              ),
        panel('Pause Panel', (560, 550), 'PAUSED', '#2f7fe0', [
            gm_button('Resume', 'top', [0, -106], [420, 96], '#2a9d4b', 'onresume', 'RESUME', 'play'),
            gm_button('Restart', 'top', [0, -210], [420, 96], '#5a6478', 'onRestartpausepanel', 'RESTART', 'restart'),
            gm_button('Lessons', 'top', [0, -314], [420, 96], '#5a6478', 'onbackbtninxtrct', 'LESSONS', 'back'),
            gm_button('Quit', 'top', [0, -418], [420, 96], '#c62f2f', 'onquit', 'QUIT GAME', 'close')]),
        # The question over the pause panel: a shade takes the clicks and the keys meant for what
        # lies behind it.
        ui('Quit Panel', 'stretch', [0, 0], [0, 0], [], [
            ui('Shade', 'stretch', [0, 0], [0, 0], [image('#000000a0', 'rect'), {'type': 'Button', 'onClick': []}]),
            panel('Card', (520, 344), 'LEAVE THE GAME?', '#c62f2f', color='#16233aff', active=True, children=[
                label('Body', 'Your lessons stay open.', 'top', (0, -120), (480, 50), fontSize=28),
                gm_button('Yes', 'bottom-left', [30, 28], [215, 96], '#c62f2f', 'onyes', 'YES', 'check'),
                gm_button('No', 'bottom-right', [-30, 28], [215, 96], '#2a9d4b', 'onno', 'NO', 'close')])],
           active=False),
        {'prefab': 'prefabs/runs/runs_panel.json', 'name': 'Runs Panel'},
    ])

    scene = {'format': 1, 'objects': [
        {'prefab': 'prefabs/instruments/markers.json'},
        {'name': 'Sky', 'components': [{'type': 'Sky', 'material': SKIES[0]}]},
        {'name': 'Sun', 'rotation': [50, -30, 0], 'components': [{'type': 'Light', 'kind': 'directional', 'color': '#fff4e0', 'intensity': 1.0}]},
        ground,
        obj('Airfields', [{'type': 'SolidScenery'}], children=[airfield, runway('Runway 1', [0, 0, 0]), runway('Runway 2', [B, 0, 0]),
                                   runway('Runway 3', [0, 0, 4200]), runway('Runway 4', [B, 0, 5200]),
                                   mesh('Tower 2', 'building', '#e8e4dc', position=[B - 70, 0, 60], scale=[14, 34, 14]),
                                   mesh('Hangar 3', 'building', '#b8c0c8', position=[B - 110, 0, 0], scale=[40, 18, 50])]),
        environments,
        obj('Airfield Camera', [{'type': 'Camera', 'priority': -1, 'fieldOfView': 55}], position=[90, 30, -80], rotation=[2.9, -13.3, 0],
            comment='the view behind the panels when no aircraft camera is on'),
        obj('Aircraft', children=[aircraft('Trainer', 0, '#ffd23a'), aircraft('Jet', B, '#e8eef4')]),
        obj('Cameras', children=[camera('Trainer Camera', '/Aircraft/Trainer', 0), camera('Jet Camera', '/Aircraft/Jet', B)]),
        lessons,
        obj('GameManager', [manager, layout, {'type': 'AudioSource', 'clip': 'wind', 'loop': True, 'volume': 0.5}]),
        canvas,
    ]}
    write('scenes/flightschool.json', scene)
