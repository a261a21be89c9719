"""The sixteen Survival levels, as a person edits them.

Every level starts on the runway at the origin, takes off northwards (+Z) and meets its first ring
straight ahead at (0, 55, 1400). After that the course is a list of legs flown one after another:

    (turn, length, climb, item)

- turn: degrees to turn at the gate just reached, right positive (at most 40 either way)
- length: metres to the next gate along the ground (350 to 720)
- climb: metres up (or down, negative) to the next gate (at most 60 either way)
- item: what waits there: "ring" (25 coins), "balloon" (50 coins), "booster", "thunder", and
  the last leg ends at "finish"

`time` is the level's countdown in seconds, and `bombs` how many bombs hang beside the course.
Levels with an even index are flown in the desert canyon, odd ones over the snowy hills; the
relief (canyon walls, ridges under the course, peaks beside it) is placed from the course by
scripts/make-survival-scene, so moving a gate moves the scenery with it.
"""

LEVELS = [
    # 1 (desert, midday): a wide canyon with two easy bends.
    dict(time=60, bombs=0, tutorial=True, legs=[
        (-15, 520, 15, "ring"),
        (20, 520, 0, "balloon"),
        (15, 520, -10, "ring"),
        (-10, 520, 0, "finish"),
    ]),
    # 2 (snow, day): over three ridges, a booster on the way down.
    dict(time=60, bombs=0, legs=[
        (10, 540, 45, "ring"),
        (-15, 540, 30, "balloon"),
        (-10, 540, -20, "booster"),
        (20, 540, -25, "ring"),
        (5, 540, 0, "finish"),
    ]),
    # 3 (desert, dusk): an S through the canyon and a storm cloud.
    dict(time=70, bombs=0, legs=[
        (25, 500, 10, "ring"),
        (-30, 500, 10, "thunder"),
        (-25, 500, 0, "balloon"),
        (30, 500, -10, "ring"),
        (15, 500, 0, "ring"),
        (0, 500, 0, "finish"),
    ]),
    # 4 (snow, dawn): a long climb over the high pass, then down to the valley.
    dict(time=70, bombs=0, legs=[
        (-10, 560, 50, "ring"),
        (-10, 560, 50, "balloon"),
        (15, 560, 30, "ring"),
        (20, 560, -40, "booster"),
        (10, 560, -50, "ring"),
        (-15, 560, 0, "finish"),
    ]),
    # 5 (desert, midday): the canyon narrows and winds left.
    dict(time=70, bombs=0, legs=[
        (-20, 480, 10, "ring"),
        (-25, 480, 0, "balloon"),
        (-20, 480, 10, "ring"),
        (30, 480, -10, "thunder"),
        (30, 480, 0, "ring"),
        (20, 480, 10, "balloon"),
        (-15, 480, 0, "finish"),
    ]),
    # 6 (snow, day): the first bombs hang over the ridges.
    dict(time=70, bombs=2, legs=[
        (15, 520, 40, "ring"),
        (20, 520, 20, "balloon"),
        (-25, 520, -30, "ring"),
        (-30, 520, 30, "booster"),
        (10, 520, -40, "ring"),
        (25, 520, 0, "balloon"),
        (0, 520, 0, "finish"),
    ]),
    # 7 (desert, dusk): a zigzag of tight bends with storms.
    dict(time=75, bombs=3, legs=[
        (35, 450, 10, "ring"),
        (-35, 450, 0, "thunder"),
        (-35, 450, 10, "ring"),
        (35, 450, 0, "balloon"),
        (35, 450, -10, "ring"),
        (-35, 450, 0, "thunder"),
        (-20, 450, 0, "ring"),
        (15, 450, 0, "finish"),
    ]),
    # 8 (snow, dawn): a high traverse along the range.
    dict(time=80, bombs=4, legs=[
        (-20, 560, 55, "ring"),
        (-20, 560, 45, "balloon"),
        (25, 560, 20, "booster"),
        (25, 560, -20, "ring"),
        (20, 560, 0, "thunder"),
        (-15, 560, -40, "ring"),
        (-25, 560, -20, "balloon"),
        (10, 560, 0, "finish"),
    ]),
    # 9 (desert, midday): a long canyon run with a booster halfway.
    dict(time=85, bombs=4, legs=[
        (20, 520, 10, "ring"),
        (20, 520, 0, "balloon"),
        (-30, 520, 10, "ring"),
        (-30, 520, 0, "booster"),
        (-25, 520, -10, "ring"),
        (30, 520, 0, "thunder"),
        (35, 520, 0, "ring"),
        (10, 520, 0, "balloon"),
        (-10, 520, 0, "finish"),
    ]),
    # 10 (snow, day): ridge after ridge, bombs between them.
    dict(time=80, bombs=5, legs=[
        (10, 500, 45, "ring"),
        (-25, 500, -20, "balloon"),
        (-20, 500, 40, "ring"),
        (30, 500, -30, "booster"),
        (30, 500, 40, "ring"),
        (-20, 500, -30, "thunder"),
        (-30, 500, 30, "ring"),
        (15, 500, -20, "balloon"),
        (20, 500, 0, "finish"),
    ]),
    # 11 (desert, dusk): the narrow gorge, storms at every other bend.
    dict(time=80, bombs=6, legs=[
        (-30, 460, 10, "ring"),
        (30, 460, 0, "thunder"),
        (35, 460, 10, "ring"),
        (-30, 460, 0, "balloon"),
        (-35, 460, -10, "thunder"),
        (30, 460, 0, "ring"),
        (35, 460, 10, "booster"),
        (-25, 460, 0, "ring"),
        (-30, 460, 0, "thunder"),
        (15, 460, 0, "finish"),
    ]),
    # 12 (snow, dawn): over the summit and down the far side.
    dict(time=80, bombs=6, legs=[
        (15, 540, 55, "ring"),
        (15, 540, 50, "balloon"),
        (-20, 540, 30, "ring"),
        (-30, 540, 20, "thunder"),
        (-20, 540, -30, "booster"),
        (25, 540, -45, "ring"),
        (30, 540, -30, "balloon"),
        (10, 540, 0, "ring"),
        (-15, 540, 0, "finish"),
    ]),
    # 13 (desert, midday): a maze of bends, bombs at each exit.
    dict(time=85, bombs=7, legs=[
        (30, 470, 10, "ring"),
        (30, 470, 0, "balloon"),
        (-35, 470, 10, "ring"),
        (-35, 470, 0, "thunder"),
        (-30, 470, -10, "ring"),
        (35, 470, 0, "booster"),
        (35, 470, 10, "ring"),
        (-20, 470, 0, "balloon"),
        (-35, 470, -10, "ring"),
        (20, 470, 0, "thunder"),
        (10, 470, 0, "finish"),
    ]),
    # 14 (snow, day): the long ridge walk, storms on the crests.
    dict(time=90, bombs=8, legs=[
        (-15, 520, 50, "ring"),
        (25, 520, -25, "thunder"),
        (25, 520, 45, "ring"),
        (-30, 520, -30, "balloon"),
        (-30, 520, 40, "booster"),
        (20, 520, -30, "ring"),
        (30, 520, 35, "thunder"),
        (-25, 520, -35, "ring"),
        (-20, 520, 30, "balloon"),
        (15, 520, -20, "ring"),
        (0, 520, 0, "finish"),
    ]),
    # 15 (desert, dusk): the longest gorge, tight and stormy.
    dict(time=85, bombs=8, legs=[
        (35, 450, 10, "ring"),
        (-35, 450, 0, "thunder"),
        (-35, 450, 10, "ring"),
        (30, 450, 0, "balloon"),
        (35, 450, -10, "ring"),
        (-30, 450, 0, "booster"),
        (-35, 450, 10, "ring"),
        (35, 450, 0, "thunder"),
        (35, 450, -10, "ring"),
        (-30, 450, 0, "balloon"),
        (-35, 450, 0, "ring"),
        (20, 450, 0, "finish"),
    ]),
    # 16 (snow, dawn): the whole range, every kind of gate.
    dict(time=95, bombs=9, legs=[
        (20, 530, 55, "ring"),
        (20, 530, 40, "balloon"),
        (-25, 530, -20, "thunder"),
        (-30, 530, 40, "ring"),
        (-25, 530, -30, "booster"),
        (30, 530, -40, "ring"),
        (35, 530, 30, "balloon"),
        (20, 530, 30, "thunder"),
        (-30, 530, -30, "ring"),
        (-30, 530, -30, "balloon"),
        (20, 530, 20, "ring"),
        (15, 530, 0, "finish"),
    ]),
]
