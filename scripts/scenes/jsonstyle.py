"""Writes JSON the way the repository's scene files are laid out: two-space indents, and any
object or list that fits on one line of at most 100 characters written on one line."""

import json

WIDTH = 100


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _format(value, indent, lead):
    flat = _inline(value)
    if not isinstance(value, (dict, list)) or len(flat) + indent + lead <= WIDTH:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for key, item in value.items():
            name = json.dumps(key, ensure_ascii=False) + ": "
            items.append(pad + name + _format(item, indent + 2, len(name) + 1))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _format(item, indent + 2, 1) for item in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dumps(value):
    return _format(value, 0, 0) + "\n"
