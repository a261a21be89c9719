"""The lesson grid scene "FlightSchoolGrid"."""

import copy, json
from common import *
from lessons import L


# Upright, three lessons a row: a lesson's name at the smallest text allowed needs the landscape
# button's width, and four of those do not fit across an upright phone.
UP_COLS, UP_ROWS = 3, 7
UP_LESSONS = [UP_COLS * 212 + (UP_COLS - 1) * 12, UP_ROWS * 96 + (UP_ROWS - 1) * 16]
UP_LESSONS_Y = 16  # the lessons' centre upright; the offers and BACK follow below them
UP_OFFERS_Y = UP_LESSONS_Y - UP_LESSONS[1] / 2 - 24 - 48
UP_BACK_Y = UP_OFFERS_Y - 96 - 16


def portrait(o, position, size=None):
    """Where `o` sits instead, and how big, while the window is upright."""
    whole = lambda v: [int(x) if x == int(x) else x for x in v]
    o['components'][0]['portraitPosition'] = whole(position)
    if size: o['components'][0]['portraitSize'] = whole(size)
    return o


def write_all():
    menu = json.load(open(ROOT + '/scenes/career.json'))
    sky = [o for o in menu['objects'] if o.get('name') == 'Sky'][0]
    sun = [o for o in menu['objects'] if o.get('name') == 'Sun'][0]
    airfield = copy.deepcopy([o for o in menu['objects'] if o.get('name') == 'Airfield'][0])

    def lesson_button(n, title):
        col, row = (n - 1) % 5, (n - 1) // 5
        x = -440 + 220 * col
        y = 168 - 112 * row
        up_col, up_row = (n - 1) % UP_COLS, (n - 1) // UP_COLS
        up = [(up_col - (UP_COLS - 1) / 2) * 224, UP_LESSONS[1] / 2 - 48 - 112 * up_row]
        return portrait(ui(str(n), 'center', [x, y], [212, 96], [image('#2f7fe0', radius=18),
                  # keys and pads start on the newest open lesson
                  {'type': 'Button', 'onClick': [{'target': '/Canvas', 'operation': 'ButtonClick', 'argument': str(n)}],
                   'focusPriority': n}], [
            label('Number', str(n), 'top', (0, -4), (190, 56), fontSize=44, bold=True),
            label('Title', title, 'bottom', (0, 6), (206, 34), fontSize=24, color='#e8f0ff'),
            # a kept run to watch: the tile opens the lesson's list of runs
            ui('Runs', 'top-right', [-8, -8], [34, 34], [image('#0c1424d0', 'circle', icon='play', iconColor='#ffd23a')],
               active=False),
            # Dims the button and takes its clicks; the padlock sits in a corner, so the lesson's
            # number and name still read.
            ui('Lock', 'stretch', [0, 0], [0, 0], [image('#0d1626b8', radius=18)], [
                ui('Padlock', 'top-right', [-8, -8], [40, 40], [image('#00000000', 'none', icon='lock', iconColor='#ffd23a')])],
               active=False)]), up)

    # A tile is about 106 pixels wide on a phone and its caption at least 16 pixels a line there:
    # the long titles go on their tiles in a word or two (the briefing has the whole title).
    captions = {'Hold altitude': 'Altitude', 'Hit the waypoints': 'Waypoints', 'Avoid the towers': 'Towers',
                'Circle the tower': 'Circle tower', 'Cross-country': 'Overland', 'Hazard slalom': 'Slalom',
                'Hold the line': 'On the line', 'Approach and land': 'Approach'}
    lessons = [(n, captions.get(title, title)) for n, setup, title, brief, children in L]
    canvas = obj('Canvas', [{'type': 'Canvas', 'clickSound': 'click'},
                            {'type': 'LvlManager', 'CoinText': '/Canvas/Coin Bar/Coins#Text', 'loadingPanel': '/Canvas/Loading Panel',
                             'LockedeBtn': [f'/Canvas/Lessons/{n}/Lock' for n, _ in lessons],
                             'runs': '/Canvas/Runs Panel#RunsPanel',
                             'marks': [f'/Canvas/Lessons/{n}/Runs' for n, _ in lessons]}], [
        # Below the banner advert's strip (64 high at the top centre), above the backdrop.
        # Upright, the coin bar moves below the banner's strip too and the title below the coin bar.
        portrait(label('Title', 'FLIGHT SCHOOL', 'top', (0, -65), (800, 44), fontSize=42, bold=True), [0, -160], [680, 44]),
        portrait(label('Subtitle', 'Twenty lessons, one skill each.', 'top', (0, -109), (900, 28), fontSize=24,
                       color='#fff2d8'), [0, -212], [680, 28]),
        portrait(ui('Coin Bar', 'top-right', [-20, -20], [230, 60], [image('#16233ad8', radius=16)], [
            ui('Icon', 'left', [10, 0], [44, 44], [image('#00000000', 'none', icon='coin')]),
            label('Coins', '0', 'right', (-16, 0), (160, 56), fontSize=32, bold=True, alignment='right')]), [-20, -80]),
        # One backdrop behind the lessons and the buttons below them: keys and pads reach every
        # button drawn on the panel in front, so the row below must lie on it too, placed from the
        # centre as the backdrop is, whatever the window's shape (720 high in landscape, the row's
        # foot 22 above the bottom there).
        portrait(ui('Backdrop', 'center', [0, -64], [1180, 574], [image('#16233ab0', radius=28)]),
                 [0, (UP_LESSONS_Y + UP_LESSONS[1] / 2 + UP_BACK_Y - 48) / 2], [700, UP_LESSONS_Y + UP_LESSONS[1] / 2 - UP_BACK_Y + 48 + 60]),
        portrait(ui('Lessons', 'center', [0, -10], [1120, 480], [], [lesson_button(n, t) for n, t in lessons]), [0, UP_LESSONS_Y], UP_LESSONS),
        portrait(button('Back', 'center', [-440, -290], [212, 96], '#5a6478', '/Canvas', 'bckbtnlvl', 'BACK', 'back'),
                 [-UP_LESSONS[0] / 2 + 106, UP_BACK_Y]),
        portrait(button('Free Coins', 'center', [46, -290], [320, 96], '#d8a400', '/Canvas', 'WatchAdiGot500Coins', '+500 COINS', 'coin'),
                 [-170, UP_OFFERS_Y]),
        portrait(button('Unlock All', 'center', [386, -290], [320, 96], '#8a4fd8', '/Canvas', 'WatchAdAllLevelUnlocked', 'OPEN LESSONS', 'lock',
                        fontSize=28), [170, UP_OFFERS_Y]),
        # a lesson flown before opens the list of its kept runs, with PLAY
        {'prefab': 'prefabs/runs/runs_panel.json', 'name': 'Runs Panel'},
        ui('Loading Panel', 'stretch', [0, 0], [0, 0], [image('#0d1626f2', 'rect')], [
            label('Text', 'Loading the lesson...', 'center', (0, 0), (800, 80), fontSize=48, bold=True)], active=False),
    ])

    scene = {'format': 1, 'objects': [
        sky, sun,
        {'name': 'Terrain', 'scale': [20000, 2000, 20000], 'components': [{'type': 'MeshRenderer', 'mesh': 'terrain'}]},
        {'prefab': 'prefabs/career/runway.json'},
        airfield,
        obj('Trainer', [{'type': 'MeshRenderer', 'mesh': 'aeroplane', 'material': '#ffd23a'}, {'type': 'RotateYDirection', 'rotationSpeed': 20}],
            position=[-45, 69, 104], scale=7, comment='the school trainer on show, turning in the sky beside the title'),
        obj('Camera', [{'type': 'Camera', 'fieldOfView': 55}], position=[30, 20, 60], rotation=[-10, -28, 0]),
        canvas,
    ]}
    write('scenes/flightschool_grid.json', scene)
