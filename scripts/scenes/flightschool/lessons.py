"""The twenty lessons, in order: each its aircraft set-up, title, briefing, gates and volumes.

Positions are world positions. Set-up one starts on runway 1 at x = 0, set-up two on runway 2 at
x = B; both face +z. Runway 3 lies ahead of runway 1, runway 4 ahead of runway 2.
"""

from common import *
from prefabs import corridor, lowzone

ONE = 'one'; TWO = 'two'
B = 2400  # x of the second airfield

def box_trigger(name, type_, size, position, extra=None, children=None, comment=None):
    comps = [{'type': 'BoxCollider', 'isTrigger': True, 'size': size}]
    if extra and extra.get('sound'):
        comps.append({'type': 'AudioSource', 'clip': extra['sound'], 'volume': 0.7})
    c = {'type': type_}
    if extra and extra.get('sound'):
        c['planeairportnear'] = extra['sound']; c['planesource'] = '.'
    comps.append(c)
    return obj(name, comps, children, position=position, comment=comment)

def start_marker(x):
    return obj('Start Marker', [{'type': 'BoxCollider', 'isTrigger': True, 'size': [40, 20, 40]},
                                {'type': 'StartEnter', 'Redobject': './Red Flag', 'greenobject': './Green Flag'}],
               [mesh('Red Flag', 'cone', {'color': '#d23a2a', 'emissive': '#400000'}, position=[-24, 0, 0], scale=[3, 9, 3]),
                mesh('Green Flag', 'cone', {'color': '#22b14c', 'emissive': '#06300f'}, position=[-24, 0, 0], scale=[3, 9, 3], active=False)],
               position=[x, 5, 0], comment='the start line of the lesson')

def takeoff_help(x):
    return [box_trigger('Throttle Point', 'StartTriggerController', [60, 20, 40], [x, 5, 160], {'sound': 'click'},
                        comment='the throttle hint goes once the aircraft rolls'),
            box_trigger('Lift-off Point', 'StartTrigerPopup', [240, 120, 40], [x, 40, 900],
                        comment='the lift-off hints show until the aircraft is up here')]

def route(points, prefab='prefabs/school/gate.json', item='Gate'):
    return obj('Route', comment='the gates in flying order; the autopilot follows them, then the finish') | {
        'course': {'prefab': prefab, 'waypoints': points, 'itemName': item}}

def finish_at(p, yaw=0):
    return {'prefab': 'prefabs/school/finish.json', 'name': 'Finish', 'position': p, 'rotation': [0, yaw, 0]}

def touchdown_at(p):
    return {'prefab': 'prefabs/school/touchdown.json', 'name': 'Finish', 'position': p}

def towers(points):
    return obj('Hazards', children=[{'prefab': 'prefabs/school/tower.json', 'name': f'Tower {i+1}', 'position': p} for i, p in enumerate(points)])

def throttle_hint_canvas():
    return obj('Hints', [{'type': 'Canvas', 'sortOrder': -1}], [
        ui('Throttle Up', 'bottom-right', [-230, 70], [420, 110], [image('#16233ae0', radius=20)], [
            ui('Icon', 'left', [14, 0], [80, 80], [image('#00000000', 'none', icon='throttle', iconColor='#7dff8a')]),
            label('Text', 'Tap THROTTLE to\nopen up the engine', 'left', (104, 0), (300, 96), fontSize=28, bold=True, alignment='left')])],
        comment='this lesson\'s own hint; the throttle point hides it')

L = []
def lesson(n, setup, title, brief, children):
    L.append((n, setup, title, brief, children))

lesson(1, ONE, 'Take off', 'Tap THROTTLE, roll down the runway\nand pull back gently to lift off.\nFly through the two gates to the arch.',
       [start_marker(0)] + takeoff_help(0) + [throttle_hint_canvas(),
        route([[0, 40, 1300], [0, 55, 1800]]), finish_at([0, 65, 2400])])
lesson(2, ONE, 'Climb', 'Each gate sits higher than the last.\nPull back and keep climbing\nup to the arch high above.',
       [start_marker(0), route([[0, 45, 1300], [0, 80, 1800], [0, 120, 2300], [0, 160, 2800]]), finish_at([0, 175, 3350])])
lesson(3, ONE, 'Turn right', 'Bank to the right to turn.\nFollow the gates round the curve\nand level out at the arch.',
       [start_marker(0), route([[0, 50, 1350], [120, 65, 1850], [420, 75, 2280], [850, 80, 2560], [1350, 80, 2680]]), finish_at([1850, 80, 2700], 90)])
lesson(4, ONE, 'Turn left', 'Bank to the left to turn.\nFollow the gates round the curve\nand level out at the arch.',
       [start_marker(0), route([[0, 50, 1350], [-120, 65, 1850], [-420, 75, 2280], [-850, 80, 2560], [-1350, 80, 2680]]), finish_at([-1850, 80, 2700], -90)])
lesson(5, ONE, 'Hold altitude', 'Climb to the glass corridor and stay\ninside it: 35 seconds in the corridor\ncompletes the lesson.',
       [start_marker(0), route([[0, 50, 1300], [0, 85, 1800]] + [[0, 100, z] for z in range(2300, 6000, 600)]),
        corridor(3600) | {'position': [0, 100, 4000]}])
lesson(6, ONE, 'Fly low', 'Follow the gates low over the fields.\nDip too low for too long and the\nwarning comes on; keep above it.',
       [start_marker(0), route([[0, 40, 1300], [0, 30, 1800], [0, 28, 2300], [60, 28, 2800], [0, 28, 3300], [-60, 28, 3800], [0, 45, 4300]]),
        lowzone([400, 16, 2200], [0, 8, 3050]), finish_at([0, 55, 4800])])
lesson(7, ONE, 'Slow down', 'A tight turn is coming. In the orange\nrings, hold the AIR BRAKE to slow down,\nthen take the turn to the arch.',
       [start_marker(0), route([[0, 50, 1300], [0, 60, 1800], [0, 60, 2300], [200, 60, 2780], [550, 60, 3080], [950, 60, 3230]]),
        obj('Slow Zones', children=[{'prefab': 'prefabs/school/slow_zone.json', 'name': 'Slow Zone 1', 'position': [0, 60, 2050]},
                                    {'prefab': 'prefabs/school/slow_zone.json', 'name': 'Slow Zone 2', 'position': [100, 60, 2540], 'rotation': [0, 22, 0]}]),
        finish_at([1400, 60, 3250], 88)])
lesson(8, TWO, 'Hit the waypoints', 'Fly through every golden waypoint.\nEach one pays 25 coins.\nThe arch waits after the last.',
       [start_marker(B)] + takeoff_help(B) + [route([[B, 45, 1300], [B - 100, 60, 1800], [B + 100, 70, 2300], [B - 50, 70, 2800], [B + 150, 75, 3300], [B, 70, 3800]],
              'prefabs/school/waypoint.json', 'Waypoint'), finish_at([B, 70, 4300])])
lesson(9, TWO, 'Land', 'Fly out to the far runway and come down\nslowly through the gates. Touch down in\nthe green zone above the runway.',
       [start_marker(B), route([[B, 45, 1300], [B, 60, 2000], [B, 55, 2800], [B, 40, 3600], [B, 25, 4300], [B, 14, 4900]]),
        touchdown_at([B, 8, 5350])])
lesson(10, TWO, 'Avoid the towers', 'Red and white towers stand by the gates.\nTouch one and the lesson is over.\nWeave through and reach the arch.',
       [start_marker(B), route([[B, 45, 1300], [B, 60, 1900], [B - 70, 60, 2500], [B + 70, 60, 3100], [B - 70, 60, 3700], [B, 60, 4300]]),
        towers([[B + 80, 0, 2200], [B - 150, 0, 2800], [B + 150, 0, 3400], [B - 150, 0, 4000]]), finish_at([B, 60, 4900])])
lesson(11, ONE, 'Up and over', 'Climb over the hills and come down\nagain on the far side. Watch your height\nand keep a steady speed.',
       [start_marker(0)] + takeoff_help(0)[1:] + [route([[0, 50, 1300], [0, 100, 1800], [0, 170, 2300], [0, 150, 2800], [0, 90, 3300], [0, 70, 3800], [0, 130, 4300]]),
        obj('Hills', children=[mesh('Hill 1', 'cone', '#6f8a58', position=[0, 0, 2450], scale=[600, 280, 600]),
                               mesh('Hill 2', 'cone', '#7d9460', position=[120, 0, 4450], scale=[500, 210, 500])]),
        finish_at([0, 150, 4800])])
lesson(12, TWO, 'Circle the tower', 'Fly a wide half circle round the\nwhite radio mast, then head back\nsouth to the arch.',
       [start_marker(B), route([[B, 50, 1300], [B - 250, 60, 1900], [B - 450, 70, 2600], [B - 318, 70, 2918], [B, 70, 3050], [B + 318, 70, 2918], [B + 450, 70, 2600]]),
        obj('Mast', children=[mesh('Shaft', 'cylinder', '#f4f4f4', position=[B, 0, 2600], scale=[8, 130, 8]),
                              mesh('Light', 'sphere', {'color': '#ff3a2a', 'emissive': '#ff2010'}, position=[B, 132, 2600], scale=6)]),
        finish_at([B + 450, 70, 2000], 180)])
lesson(13, ONE, 'Canyon run', 'Two rock walls close in on both sides.\nStay in the middle, follow the gates\nand do not touch the walls.',
       [start_marker(0), route([[0, 45, 1300], [0, 60, 1900], [40, 60, 2500], [-40, 60, 3100], [40, 60, 3700], [0, 60, 4300]]),
        obj('Walls', children=[{'prefab': 'prefabs/school/wall.json', 'name': 'West Wall', 'position': [-130, 0, 3000]},
                               {'prefab': 'prefabs/school/wall.json', 'name': 'East Wall', 'position': [130, 0, 3000]}]),
        finish_at([0, 60, 4800])])
lesson(14, ONE, 'Precision', 'The gates are smaller now.\nSmall, smooth stick movements\nput you right through the middle.',
       [start_marker(0), route([[0, 45, 1300], [30, 60, 1800], [-30, 70, 2300], [30, 80, 2800], [-30, 70, 3300], [0, 60, 3800]],
              'prefabs/school/small_gate.json'), finish_at([0, 60, 4300])])
lesson(15, ONE, 'Low pass', 'Sweep low along the far runway,\nbut not too low: stay above the\nwarning height, then climb away.',
       [start_marker(0), route([[0, 45, 1300], [0, 50, 2000], [0, 40, 2800], [0, 28, 3500], [0, 22, 4300], [0, 22, 4700], [0, 50, 5300]]),
        lowzone([120, 12, 900], [0, 6, 4550]), finish_at([0, 70, 5900])])
lesson(16, ONE, 'Cross-country', 'A long flight east over the country.\nCollect every waypoint on the way\nand find the arch at the end.',
       [start_marker(0), route([[0, 50, 1300], [300, 70, 1900], [700, 90, 2400], [1200, 90, 2700], [1700, 80, 2800], [2200, 80, 2700], [2700, 80, 2450], [3150, 80, 2150]],
              'prefabs/school/waypoint.json', 'Waypoint'), finish_at([3550, 80, 1800], 130)])
lesson(17, ONE, 'Hazard slalom', 'Towers and red balloons along the way.\nSteer round them through the gates;\none touch ends the lesson.',
       [start_marker(0), route([[0, 45, 1300], [0, 60, 1900], [-80, 60, 2450], [80, 60, 3000], [-80, 60, 3550], [0, 60, 4100]]),
        towers([[60, 0, 2450], [-60, 0, 3000], [60, 0, 3550]]),
        obj('Balloons', children=[obj(f'Balloon {i+1}', [{'type': 'Rigidbody', 'isKinematic': True, 'useGravity': False},
                                                        {'type': 'SphereCollider', 'radius': 9}],
                                      [mesh('Envelope', 'balloon', '#e03a3a', scale=18)], position=p, tag='enemy')
                                  for i, p in enumerate([[90, 62, 2150], [-110, 58, 2750], [110, 62, 3300]])]),
        finish_at([0, 60, 4600])])
lesson(18, ONE, 'Hold the line', 'Turn east and climb into the glass\ncorridor. Stay level inside it:\n35 seconds completes the lesson.',
       [start_marker(0), route([[0, 50, 1300], [100, 80, 1800], [400, 120, 2200], [850, 150, 2450]] + [[x, 150, 2550] for x in range(1400, 4500, 600)]),
        corridor(3200) | {'position': [2900, 150, 2550], 'rotation': [0, 90, 0]}])
lesson(19, ONE, 'Approach and land', 'Line up with the far runway and glide\ndown through the gates. Touch down in\nthe green zone above the runway.',
       [start_marker(0), route([[0, 45, 1300], [0, 60, 2000], [0, 50, 2700], [0, 35, 3300], [0, 22, 3800], [0, 12, 4150]]),
        touchdown_at([0, 8, 4400])])
lesson(20, ONE, 'Final check', 'Everything at once: take off, weave\npast the towers, slow for the orange\nring, and land on the far runway.',
       [start_marker(0), route([[0, 45, 1300], [80, 65, 1900], [-60, 75, 2500], [0, 60, 3100], [0, 35, 3600], [0, 18, 4000], [0, 12, 4200]]),
        towers([[-150, 0, 1900], [170, 0, 2500]]),
        obj('Slow Zones', children=[{'prefab': 'prefabs/school/slow_zone.json', 'name': 'Slow Zone 1', 'position': [-30, 68, 2800]}]),
        touchdown_at([0, 8, 4450])])

def write_all():
    for n, setup, title, brief, children in L:
        write(f'prefabs/school/lesson{n:02d}.json',
              {'format': 1, 'root': obj(f'Lesson {n}', children=children, active=False,
                                        comment=f'{title}: aircraft set-up {setup}')})
