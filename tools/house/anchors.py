"""Which corner or edge of the screen each widget holds on to.

The screens are laid out at the 1280 x 720 reference with every position measured from the bottom-left
corner. The canvas scales by a blend of the width and height ratios, so on a wider or a squarer screen
it is wider or taller than the reference in canvas units, and a widget measured from the bottom-left
would drift from the edge it belongs to or leave the screen. One pass over the finished screens moves
each top-level widget's anchor to its corner, edge or the centre and re-measures its position from there,
so the layout at the reference is unchanged.

A second pass lays out the left-handed variant of the run's controls: every widget of the run's layer
outside its dialogs is mirrored about the screen's vertical centre line (anchors, pivot and position),
which is exact at any width since each widget is measured from its own edge. The mirrored rectangles
go to the layer's LeftHandedLayout component; the game swaps them in when the player asks.

The rule table matches widgets by name; everything it does not name is centred, which suits dialogs and
everything shown inside one (their parts are laid out around the screen's centre). A widget as wide as
the reference (a shading band, the banner) spans the screen's width instead.
"""

import re

W, H = 1280, 720

BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)
LEFT, CENTRE, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)

# (layer, widget name pattern, anchor); the first match wins, "*" matches any layer.
RULES = [
    # the run's controls: the pad bottom-left, actions bottom-right, traps on the right, pause and
    # settings top-right, prompts centred along the top and bottom
    ("Canvas", r"ControlBorderLeft|ControlLeft", BOTTOM_LEFT),
    ("Canvas", r"ButtonOpen|ButtonHide|ButtonCrouch", BOTTOM_RIGHT),
    ("Canvas", r"ButtonTrap|TextTrapCount", RIGHT),
    ("Canvas", r"ButtonSensitivity|ButtonQuitToMenu", TOP_RIGHT),
    ("Canvas", r"TextInfo|BannerRect", TOP),
    ("Canvas", r"TextOpenClose", BOTTOM),
    # the menu: title and stock top-left, the row of buttons bottom-left, Play and Quit on the right
    ("CanvasMenu", r"TextTitle|TitleLine|MenuTrapIcon|TextTrapCountMenu|MenuGoldIcon|TextGold", TOP_LEFT),
    ("CanvasMenu", r"MenuSeselisVirsus", TOP),
    ("CanvasMenu", r"MenuSeselisApacia", BOTTOM),
    ("CanvasMenu", r"Button(Difficulty|Settings|Wheel|MoreGames|Rate|TrapAd)|TextTrapTitleAd", BOTTOM_LEFT),
    # Play sits low on the right, measured from the top so a taller (4:3) screen lifts it clear of the
    # row of buttons, which it would otherwise meet where the canvas is narrowest
    ("CanvasMenu", r"ButtonPlay|ButtonQuit", TOP_RIGHT),
    # the wheel's caption runs along the top of the screen
    ("*", r"WheelText", TOP),
]


def anchor_for(layer, name):
    for rule_layer, pattern, anchor in RULES:
        if rule_layer in ("*", layer) and re.fullmatch(pattern, name):
            return anchor
    return CENTRE


def _reanchor(o, layer):
    rt = o.components.get("RectTransform")
    if not isinstance(rt, dict):
        return False
    if rt["anchorMin"] != [0, 0] or rt["anchorMax"] != [0, 0]:
        return True  # laid out against its parent on purpose (stretched or already anchored)
    ax, ay = anchor_for(layer, o.name)
    x, y = rt["anchoredPosition"]
    w, h = rt["sizeDelta"]
    if round(w, 2) >= W:
        # as wide as the screen: span it, keep the height
        rt["anchorMin"], rt["anchorMax"] = [0, ay], [1, ay]
        rt["anchoredPosition"] = [round(x - W * rt["pivot"][0], 2), round(y - ay * H, 2)]
        rt["sizeDelta"] = [round(w - W, 2), h]
    else:
        rt["anchorMin"] = rt["anchorMax"] = [ax, ay]
        rt["anchoredPosition"] = [round(x - ax * W, 2), round(y - ay * H, 2)]
    return True


def _walk(o, layer):
    # Objects without a RectTransform fill their parent (groups such as a dialog): look inside them.
    if _reanchor(o, layer):
        return
    for c in o.children:
        _walk(c, layer)


def anchor_screens(screens):
    """Anchors every top-level widget of every layer in `screens` ({file: [canvas objects]}) in place."""
    for objs in screens.values():
        for canvas in objs:
            for c in canvas.children:
                _walk(c, canvas.name)
    return screens


# The run's layer and its dialogs, which stay as they are in both layouts (laid out around the centre).
MIRROR_LAYER = "Canvas"
MIRROR_KEEP = {"Rastelis", "QuitToMenuDialog", "SensitivityDialog"}


def mirrored(rt):
    """The RectTransform of a widget's mirror image about the vertical centre line of its parent."""
    (x0, y0), (x1, y1) = rt["anchorMin"], rt["anchorMax"]
    px, py = rt["pivot"]
    x, y = rt["anchoredPosition"]
    return {"anchorMin": [round(1 - x1, 4), y0], "anchorMax": [round(1 - x0, 4), y1],
            "pivot": [round(1 - px, 4), py], "anchoredPosition": [round(-x, 2) + 0.0, y]}


def _mirror_widgets(o, out):
    rt = o.components.get("RectTransform")
    if isinstance(rt, dict):
        m = mirrored(rt)
        if any(m[k] != rt[k] for k in m):  # a centred widget is its own mirror image
            out.append((o.name, m))
        return
    for c in o.children:
        _mirror_widgets(c, out)


def mirror_pass(screens):
    """Adds the left-handed layout of the run's controls to its layer (after anchor_screens)."""
    for objs in screens.values():
        for canvas in objs:
            if canvas.name != MIRROR_LAYER:
                continue
            found = []
            for c in canvas.children:
                if c.name not in MIRROR_KEEP:
                    _mirror_widgets(c, found)
            canvas.add("LeftHandedLayout", {
                "widgets": [n for n, _ in found],
                "anchorMin": [m["anchorMin"] for _, m in found],
                "anchorMax": [m["anchorMax"] for _, m in found],
                "pivot": [m["pivot"] for _, m in found],
                "anchoredPosition": [m["anchoredPosition"] for _, m in found],
            })
    return screens
