"""The flight school's building blocks: gates, waypoints, finishes, hazards, zones, the aircraft."""

import copy, json
from common import *

def gate(small=False):
    r, s = (13, 28) if small else (20, 42)
    return {'format': 1, 'root': obj('Small Gate' if small else 'Gate', [
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': r},
        {'type': 'AudioSource', 'clip': 'pop', 'volume': 0.6},
        {'type': 'Starttrigertest', 'planeairportnear': 'pop', 'planesource': '.', 'sprite': './Marker#MeshRenderer'}],
        [mesh('Hoop', 'ring', {'color': '#f4f4f4', 'emissive': '#303a48'}, scale=s),
         mesh('Marker', 'sphere', {'color': '#ff0000', 'emissive': '#400000'}, position=[0, s / 2 + 4, 0], scale=5)],
        comment='a lesson gate: its lamp turns from red to green once the pupil has flown through')}

def waypoint():
    return {'format': 1, 'root': obj('Waypoint', [
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 26},
        {'type': 'Starttrigerhit'}],
        [obj('Coin Ring', [{'type': 'SphereCollider', 'isTrigger': True, 'radius': 20}], [
            mesh('Hoop', 'ring', {'color': '#ffd23a', 'emissive': '#4a3400'}, scale=42),
            mesh('Flag', 'cone', {'color': '#ffd23a', 'emissive': '#4a3400'}, position=[0, 27, 0], rotation=[180, 0, 0], scale=[4, 6, 4])],
             tag='Checkpoint', comment='pays 25 coins and is gone')],
        comment='a waypoint: the hint shows while the aircraft passes; the ring inside pays')}

def finish():
    return {'format': 1, 'root': obj('Finish', [
        {'type': 'BoxCollider', 'isTrigger': True, 'size': [110, 90, 30]},
        {'type': 'PlaneTrigger', 'object1': './Celebration', 'object2': './Parked Plane',
         'comment': 'the scene points Player at the aircraft of the lesson'}],
        [mesh('Left Tower', 'cube', '#f4f4f4', position=[-60, 0, 0], scale=[8, 100, 8]),
         mesh('Right Tower', 'cube', '#f4f4f4', position=[60, 0, 0], scale=[8, 100, 8]),
         mesh('Banner', 'cube', {'color': '#22b14c', 'emissive': '#06300f'}, position=[0, 48, 0], scale=[128, 14, 3]),
         mesh('Glow', 'ring', {'color': '#7dff8a', 'emissive': '#1c6a26', 'opacity': 0.45}, scale=80),
         obj('Celebration', [{'type': 'ParticleEffect', 'effect': 'confetti', 'scale': 6}], active=False,
             children=[obj('Finish Camera', [{'type': 'Camera', 'priority': 20, 'fieldOfView': 50}], position=[150, 25, -200], rotation=[4, -32, 0])]),
         mesh('Parked Plane', 'aeroplane', '#ffd23a', position=[0, 2, 60], rotation=[-4, 0, -12], scale=9, active=False)],
        comment='the lesson finish: the aircraft hands over to the arch camera, 4 s later the lesson is complete')}

def touchdown():
    return {'format': 1, 'root': obj('Touchdown', [
        {'type': 'BoxCollider', 'isTrigger': True, 'size': [60, 16, 400]},
        {'type': 'PlaneTrigger', 'object1': './Celebration', 'object2': './Parked Plane',
         'comment': 'the scene points Player at the aircraft of the lesson'}],
        [mesh('Zone', 'cube', {'color': '#7dff8a', 'emissive': '#1c6a26', 'opacity': 0.18}, position=[0, 0, 0], scale=[60, 16, 400]),
         mesh('Left Flag', 'cone', '#22b14c', position=[-36, -8, -200], scale=[3, 10, 3]),
         mesh('Right Flag', 'cone', '#22b14c', position=[36, -8, -200], scale=[3, 10, 3]),
         obj('Celebration', [{'type': 'ParticleEffect', 'effect': 'confetti', 'scale': 6}], active=False,
             children=[obj('Finish Camera', [{'type': 'Camera', 'priority': 20, 'fieldOfView': 50}], position=[80, 18, -120], rotation=[6, -30, 0])]),
         mesh('Parked Plane', 'aeroplane', '#ffd23a', position=[0, -6.8, 120], rotation=[0, 180, 0], scale=9, active=False)],
        comment='a touch-down zone just above a runway: fly into it low to land')}

def tower():
    return {'format': 1, 'root': obj('Tower', [
        {'type': 'Rigidbody', 'isKinematic': True, 'useGravity': False},
        {'type': 'BoxCollider', 'size': [20, 200, 20], 'center': [0, 100, 0]}],
        [mesh('Shaft', 'cube', '#e8e4dc', position=[0, 100, 0], scale=[18, 200, 18]),
         mesh('Band 1', 'cube', '#d23a2a', position=[0, 60, 0], scale=[19, 20, 19]),
         mesh('Band 2', 'cube', '#d23a2a', position=[0, 140, 0], scale=[19, 20, 19]),
         mesh('Beacon', 'sphere', {'color': '#ff3a2a', 'emissive': '#ff2010'}, position=[0, 204, 0], scale=8)],
        tag='enemy', comment='a hazard: touching it fails the lesson')}

def wall():
    return {'format': 1, 'root': obj('Wall', [
        {'type': 'Rigidbody', 'isKinematic': True, 'useGravity': False},
        {'type': 'BoxCollider', 'size': [20, 150, 2400], 'center': [0, 75, 0]}],
        [mesh('Rock', 'cube', '#8a6a50', position=[0, 75, 0], scale=[20, 150, 2400]),
         mesh('Stripe', 'cube', '#d23a2a', position=[0, 151, 0], scale=[21, 2, 2400])],
        tag='enemy', comment='a canyon wall: touching it fails the lesson')}

def slow():
    return {'format': 1, 'root': obj('Slow Zone', [
        {'type': 'BoxCollider', 'isTrigger': True, 'size': [160, 120, 60]},
        {'type': 'AudioSource', 'clip': 'click', 'volume': 0.8},
        {'type': 'trigerforspeedslow', 'planeairportnear': 'click', 'planesource': '.'}],
        [mesh('Sign', 'ring', {'color': '#ff9a1c', 'emissive': '#5a2a00', 'opacity': 0.55}, scale=70)],
        comment='while the pupil is inside, the slow-down hint shows')}

def corridor(length):
    return obj('Hold Corridor', [
        {'type': 'BoxCollider', 'isTrigger': True, 'size': [140, 60, length]},
        {'type': 'StartLvlComplete'}],
        [mesh('Glass', 'cube', {'color': '#7dd8ff', 'emissive': '#0a3040', 'opacity': 0.12}, scale=[140, 60, length])],
        comment='more than 35 s inside, in all, completes the lesson')

def lowzone(size, position):
    return obj('Low Altitude Zone', [
        {'type': 'BoxCollider', 'isTrigger': True, 'size': size},
        {'type': 'StartLowAltitudeTrigger'}], position=position,
        comment='below its top the low-altitude warning comes after 5 s in all, the fail after 30 s')

def trainer():
    src = json.load(open(ROOT + '/prefabs/career/aeroplane.json'))
    root = src['root']
    root['name'] = 'Trainer'
    root['tag'] = 'Playertest'
    comps = [c for c in root['components'] if c['type'] != 'WinFailScript']
    for c in comps:
        if c.get('comment') == 'senses bombs': c['comment'] = 'senses hazards'
    comps.append({'type': 'StartLvlFail', 'planeairportnear': 'explosion', 'planesource': './Crash#AudioSource'})
    root['components'] = comps
    root['children'] = [c for c in root['children'] if c['name'] != 'Camera']
    root['children'].append(obj('Crash', [{'type': 'AudioSource', 'clip': 'explosion'}]))
    root['active'] = False
    return src

def write_all():
    write('prefabs/school/gate.json', gate())
    write('prefabs/school/small_gate.json', gate(True))
    write('prefabs/school/waypoint.json', waypoint())
    write('prefabs/school/finish.json', finish())
    write('prefabs/school/touchdown.json', touchdown())
    write('prefabs/school/tower.json', tower())
    write('prefabs/school/wall.json', wall())
    write('prefabs/school/slow_zone.json', slow())
    write('prefabs/school/aeroplane.json', trainer())
