"""The lesson grid scene "FlightSchoolGrid"."""

import copy, json
from common import *
from lessons import L


def write_all():
    menu = json.load(open(ROOT + '/scenes/career.json'))
    sky = [o for o in menu['objects'] if o.get('name') == 'Sky'][0]
    sun = [o for o in menu['objects'] if o.get('name') == 'Sun'][0]
    airfield = copy.deepcopy([o for o in menu['objects'] if o.get('name') == 'Airfield'][0])

    def lesson_button(n, title):
        col, row = (n - 1) % 5, (n - 1) // 5
        x = -440 + 220 * col
        y = 168 - 112 * row
        return ui(str(n), 'center', [x, y], [212, 96], [image('#2f7fe0', radius=18),
                  {'type': 'Button', 'onClick': [{'target': '/Canvas', 'operation': 'ButtonClick', 'argument': str(n)}]}], [
            label('Number', str(n), 'top', (0, -4), (190, 56), fontSize=44, bold=True),
            label('Title', title, 'bottom', (0, 6), (206, 34), fontSize=24, color='#e8f0ff'),
            # Dims the button and takes its clicks; the padlock sits in a corner, so the lesson's
            # number and name still read.
            ui('Lock', 'stretch', [0, 0], [0, 0], [image('#0d1626b8', radius=18)], [
                ui('Padlock', 'top-right', [-8, -8], [40, 40], [image('#00000000', 'none', icon='lock', iconColor='#ffd23a')])],
               active=False)])

    lessons = [(n, title) for n, setup, title, brief, children in L]
    canvas = obj('Canvas', [{'type': 'Canvas', 'clickSound': 'click'},
                            {'type': 'LvlManager', 'CoinText': '/Canvas/Coin Bar/Coins#Text', 'loadingPanel': '/Canvas/Loading Panel',
                             'LockedeBtn': [f'/Canvas/Lessons/{n}/Lock' for n, _ in lessons]}], [
        # Below the banner advert's strip (64 high at the top centre), above the backdrop.
        label('Title', 'FLIGHT SCHOOL', 'top', (0, -65), (800, 44), fontSize=42, bold=True),
        label('Subtitle', 'Twenty lessons, one skill each. Finish one to open the next.', 'top', (0, -109), (900, 28), fontSize=24, color='#fff2d8'),
        ui('Coin Bar', 'top-right', [-20, -20], [230, 60], [image('#16233ad8', radius=16)], [
            ui('Icon', 'left', [10, 0], [44, 44], [image('#00000000', 'none', icon='coin')]),
            label('Coins', '0', 'right', (-16, 0), (160, 56), fontSize=32, bold=True, alignment='right')]),
        # One backdrop behind the lessons and the buttons below them: keys and pads reach every
        # button drawn on the panel in front, so the row below must lie on it too, placed from the
        # centre as the backdrop is, whatever the window's shape.
        ui('Backdrop', 'center', [0, -64], [1180, 574], [image('#16233ab0', radius=28)]),
        ui('Lessons', 'center', [0, -10], [1120, 480], [], [lesson_button(n, t) for n, t in lessons]),
        button('Back', 'bottom', [-440, 22], [212, 96], '#5a6478', '/Canvas', 'bckbtnlvl', 'BACK', 'back'),
        button('Free Coins', 'bottom', [46, 22], [320, 96], '#d8a400', '/Canvas', 'WatchAdiGot500Coins', '+500 COINS', 'coin'),
        button('Unlock All', 'bottom', [386, 22], [320, 96], '#8a4fd8', '/Canvas', 'WatchAdAllLevelUnlocked', 'OPEN LESSONS', 'lock', fontSize=28),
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
