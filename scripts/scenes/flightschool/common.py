"""Helpers for writing the flight-school scene files: JSON layout, objects, user interface."""

import json, math, os

# The assets folder of the repository.
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'assets'))

def dump(obj, indent=0):
    pad = '  ' * indent
    if isinstance(obj, dict):
        if not obj: return '{}'
        one = json.dumps(obj)
        if len(one) + len(pad) <= 96 and not any(isinstance(v, (dict, list)) and v and isinstance(v, dict) or (isinstance(v, list) and any(isinstance(x, dict) for x in v)) for v in obj.values()):
            return one
        items = [pad + '  ' + json.dumps(k) + ': ' + dump(v, indent + 1) for k, v in obj.items()]
        return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    if isinstance(obj, list):
        one = json.dumps(obj)
        if len(one) + len(pad) <= 96 and not any(isinstance(x, (dict, list)) and len(json.dumps(x)) > 60 for x in obj):
            if not any(isinstance(x, dict) for x in obj) or len(one) + len(pad) <= 96:
                return one
        items = [pad + '  ' + dump(v, indent + 1) for v in obj]
        return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
    return json.dumps(obj)

# With CHECK set, write() only compares and lists the files that differ from what it would write.
CHECK = False
differ = []


def write(path, obj):
    full = os.path.join(ROOT, path)
    text = dump(obj) + '\n'
    if CHECK:
        try:
            with open(full) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            differ.append(path)
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(text)

def obj(name, components=None, children=None, active=None, position=None, rotation=None, scale=None, tag=None, comment=None):
    o = {'name': name}
    if comment: o['comment'] = comment
    if tag: o['tag'] = tag
    if active is not None: o['active'] = active
    if position is not None: o['position'] = position
    if rotation is not None: o['rotation'] = rotation
    if scale is not None: o['scale'] = scale
    if components: o['components'] = components
    if children: o['children'] = children
    return o

def mesh(name, shape, material, position=None, rotation=None, scale=None, active=None):
    return obj(name, [{'type': 'MeshRenderer', 'mesh': shape, 'material': material}], position=position, rotation=rotation, scale=scale, active=active)

# ---- user interface ----
def rect(anchor, position, size):
    return {'type': 'RectTransform', 'anchor': anchor, 'position': position, 'size': size}

def ui(name, anchor, position, size, components=(), children=None, active=None):
    return obj(name, [rect(anchor, position, size)] + list(components), children, active)

def image(color, shape='rounded', radius=18, icon=None, iconColor=None):
    c = {'type': 'Image', 'color': color, 'shape': shape}
    if shape == 'rounded': c['cornerRadius'] = radius
    if icon: c['icon'] = icon
    if iconColor: c['iconColor'] = iconColor
    return c

def text(value, fontSize=30, bold=False, color=None, alignment=None, shadow=True):
    c = {"type": "Text", "text": value, "fontSize": fontSize}
    if bold: c['bold'] = True
    if color: c['color'] = color
    if alignment: c['alignment'] = alignment
    if not shadow: c['shadow'] = False
    return c

def label(name, value, anchor='center', position=(0, 0), size=(400, 60), **kw):
    return ui(name, anchor, list(position), list(size), [text(value, **kw)])

def button(name, anchor, position, size, color, target, operation, caption=None, icon=None, argument=None, fontSize=30, children=None):
    click = {'target': target, 'operation': operation}
    if argument is not None: click['argument'] = argument
    kids = []
    if icon and caption:
        kids.append(ui('Icon', 'left', [12, 0], [size[1] - 24, size[1] - 24], [image('#00000000', 'none', icon=icon)]))
        kids.append(ui('Label', 'stretch', [(size[1] - 12) / 2, 0], [-(size[1] - 12), 0], [text(caption, fontSize, bold=True)]))
        comps = [image(color)]
    elif caption:
        kids.append(ui('Label', 'stretch', [0, 0], [0, 0], [text(caption, fontSize, bold=True)]))
        comps = [image(color)]
    else:
        comps = [image(color, icon=icon)]
    comps.append({'type': 'Button', 'onClick': [click]})
    return ui(name, anchor, list(position), list(size), comps, kids + (children or []))

def panel(name, size, header, header_color, children, active=False, components=(), color='#16233af2'):
    head = ui('Header', 'top', [0, 0], [size[0], 90], [image(header_color, radius=28)],
              [label('Title', header, size=(size[0] - 40, 80), fontSize=46, bold=True)])
    return ui(name, 'center', [0, 0], list(size), [image(color, radius=28)] + list(components), [head] + children, active)

SKIES = [
    {'zenith': '#2f6fd0', 'horizon': '#bcd8f2', 'ground': '#7d8a80', 'sunDirection': [0.4, 0.6, 0.5],
     'sunColor': '#fff2d8', 'fogColor': '#c4dcf2', 'fogStart': 900, 'fogEnd': 8000, 'ambient': '#6f7a88'},
    {'zenith': '#3a4f8c', 'horizon': '#f2b27c', 'ground': '#6e5e58', 'sunDirection': [-0.6, 0.2, 0.6],
     'sunColor': '#ffc48a', 'fogColor': '#eab894', 'fogStart': 800, 'fogEnd': 7000, 'ambient': '#7a6a66'},
    {'zenith': '#5d6f82', 'horizon': '#c9d2da', 'ground': '#707a78', 'sunDirection': [0.2, 0.45, -0.7],
     'sunColor': '#e8eef4', 'fogColor': '#cfd6dc', 'fogStart': 500, 'fogEnd': 5200, 'ambient': '#7c8690'},
]
