"""The screens, laid out at the 1280 x 720 reference (canvas units, origin bottom-left, y up).

Seven layers: the six the game switches ("CanvasMenu", "Canvas", "CanvasSeifas" tagged "canvSeifas",
"CanvasTask", "CanvasSuccess", "CanvasFail") and "CanvasOverlay", always on, for what must show over
any of them (the loading screen, the quit dialog, the age and consent dialogs).

Every dialog's widget starts hidden (its components disabled) and is shown by name, so a dialog has no
decoration that is not one of its named widgets. Buttons carry their picture on the same object.
"""

from level import Obj

# palette: dark, worn wood and parchment, with an amber accent
INK = [0.93, 0.88, 0.78, 1]
DIM = [0.7, 0.66, 0.58, 1]
AMBER = [0.98, 0.72, 0.32, 1]
PANEL = [0.075, 0.062, 0.058, 0.94]
PANEL2 = [0.14, 0.11, 0.095, 1]
RED = [0.55, 0.14, 0.1, 1]
BLACK = [0, 0, 0, 1]
WHITE = [1, 1, 1, 1]
ICON = [0.95, 0.9, 0.8, 0.92]

W, H = 1280, 720
DIMMED = [0.0, 0.0, 0.0, 0.6]  # the screen behind an open dialog


def rect(o, pos, size, anchor=(0, 0), anchor_max=None, pivot=(0.5, 0.5)):
    o.add("RectTransform", {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
                            "anchoredPosition": [round(pos[0], 2), round(pos[1], 2)],
                            "sizeDelta": [round(size[0], 2), round(size[1], 2)]})
    return o


def fill_parent(o):
    o.add("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]})
    return o


def image(o, sprite="", color=None, kind=None, on=True, raycast=None, **extra):
    d = {"sprite": sprite, "color": list(color or WHITE)}
    if kind:
        d["type"] = kind
    if raycast is not None:
        d["raycastTarget"] = raycast
    d.update(extra)
    if not on:
        d["enabled"] = False
    o.add("Image", d)
    return o


def text(o, s, size=28, color=None, align="middleCenter", bold=False, wrap=True, fit=True, min_size=14, on=True):
    d = {"text": s, "fontSize": size, "color": list(color or INK), "alignment": align, "wrap": wrap}
    if bold:
        d["fontStyle"] = "bold"
    if fit:
        d["bestFit"] = True
        d["minFontSize"] = min_size
    if not on:
        d["enabled"] = False
    o.add("Text", d)
    return o


def button(o, on=True, tint=True):
    d = {"targetGraphic": "."}
    if tint:
        # under the mouse (or holding the keyboard) a warm glow; pressed, darker
        d.update({"transition": "colorTint", "normalColor": [1, 1, 1, 1], "highlightedColor": [1, 0.9, 0.72, 1],
                  "pressedColor": [0.68, 0.62, 0.54, 1], "disabledColor": [0.5, 0.5, 0.5, 0.6]})
    else:
        d["transition"] = "none"
    if not on:
        d["enabled"] = False
    o.add("Button", d)
    return o


def ui(name, pos, size, anchor=(0, 0), pivot=(0.5, 0.5)):
    return rect(Obj(name), pos, size, anchor, pivot=pivot)


def canvas(name, sort, on, tag=None):
    c = Obj(name, tag=tag)
    c.add("Canvas", {"drawing": on, "scaling": on, "hitTesting": on, "sortOrder": sort,
                     "referenceResolution": [W, H], "matchWidthOrHeight": 0.5})
    return c


# --- building blocks -------------------------------------------------------------------------------------

def panel(name, pos, size, on=False, color=None, dim=False):
    """A dialog's background picture; `dim` darkens the screen behind it and keeps touches off what lies
    below while it is shown."""
    extra = {"backdrop": DIMMED} if dim else {}
    return image(ui(name, pos, size), "rounded", color or PANEL, "sliced", on=on, **extra)


def outlined(o, color=(0, 0, 0, 0.85), width=2.5):
    """Gives an object's text a dark outline."""
    o.components["Text"]["outlineColor"] = list(color)
    o.components["Text"]["outlineWidth"] = width
    return o


def icon_button(name, pos, size, sprite, color=None, on=True):
    b = ui(name, pos, (size, size))
    image(b, sprite, color or ICON, on=on, preserveAspect=True)
    button(b, on=on)
    return b


def label(name, pos, size, s, font=28, color=None, align="middleCenter", on=True, bold=False, min_size=14):
    return text(ui(name, pos, size), s, font, color, align, bold, on=on, min_size=min_size)


def text_button(name, pos, size, label_name, s, sprite="pill", color=None, font=28, on=True, text_color=None):
    """A picture button with its label as a child text (both shown and hidden together by name)."""
    b = ui(name, pos, size)
    image(b, sprite, color or RED, "sliced", on=on)
    button(b, on=on)
    lab = text(fill_inset(Obj(label_name), 16, 6), s, font, text_color or INK, "middleCenter", True, on=on)
    b.child(lab)
    return b


def fill_inset(o, dx, dy):
    o.add("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                            "anchoredPosition": [0, 0], "sizeDelta": [-2 * dx, -2 * dy]})
    return o


def close_button(name, panel_pos, panel_size, on=False, sprite="iconClose", owner=None, under=()):
    """A dialog's cross in its top-right corner; it steps aside while one of the panels `under` (dialogs
    opening over this one, owner's the panel it closes) is shown, so only one cross is ever seen."""
    x = panel_pos[0] + panel_size[0] / 2 - 58
    y = panel_pos[1] + panel_size[1] / 2 - 58
    b = icon_button(name, (x, y), 96, sprite, ICON, on=on)
    return sole_cross(b, list(under), owner) if under else b


def sole_cross(b, under, owner=None):
    return b.add("SoleCloseButton", {"dialogs": under, **({"owner": owner} if owner else {})})


# what can open over a menu dialog: the quit question (the back and Home keys) and, over settings, its
# quality and language dialogs
OVER_DIALOG = ["DialogQuit"]
OVER_SETTINGS = ["DialogQuality", "DialogLanguage"] + OVER_DIALOG


def toggle(name, pos, bg, check, lab, s, on=False):
    t = ui(name, pos, (420, 96))
    # a clear picture over the whole row, so a tap on the label flips the toggle too
    image(t, "", [1, 1, 1, 0], on=on)
    t.add("Toggle", {"isOn": False, "graphic": check, "targetGraphic": bg, "transition": "colorTint",
                     **({} if on else {"enabled": False})})
    box = image(ui(bg, (48, 48), (72, 72), pivot=(0.5, 0.5)), "rounded", PANEL2, "sliced", on=on)
    box.child(image(fill_inset(Obj(check), 10, 10), "iconCheck", AMBER, on=on, preserveAspect=True))
    t.child(box)
    t.child(text(rect(Obj(lab), (260, 48), (320, 90)), s, 30, INK, "middleLeft", on=on))
    return t


def fullscreen(name, color, on=True, raycast=False, sprite=""):
    o = fill_parent(Obj(name))
    image(o, sprite, color, on=on, raycast=raycast)
    return o


# --- the main menu ---------------------------------------------------------------------------------------

LANGUAGES = [("ButtonEnglish", "TextEnglish", "English"), ("ButtonRussian", "TextRussian", "Русский"),
             ("ButtonSpanish", "TextSpanish", "Español"), ("ButtonBrasil", "TextBrasil", "Português"),
             ("ButtonGermany", "TextGermany", "Deutsch"), ("ButtonFrench", "TextFrench", "Français"),
             ("ButtonItaly", "TextItaly", "Italiano"), ("ButtonJapan", "TextJapan", "日本語"),
             ("ButtonKorea", "TextKorea", "한국어")]
QUALITY = [("ButtonFastest", "TextFastest", "VERY LOW"), ("ButtonFast", "TextFast", "LOW"),
           ("ButtonSimple", "TextSimple", "MEDIUM"), ("ButtonGood", "TextGood", "HIGH"),
           ("ButtonBeautiful", "TextBeautiful", "VERY HIGH"), ("ButtonFantastic", "TextFantastic", "ULTRA")]
DIFFICULTY = [("ButtonEasy", "TextEasy", "Practice"), ("ButtonMedium", "TextMedium", "Easy"),
              ("ButtonHard", "TextHard", "Medium"), ("ButtonImpossible", "TextImpossible", "Hard")]
# The More Games titles are this studio's own (invented for the game, not real products); their labels
# are not translated.
GAMES = [("ButtonNimbrel", "TextNimbrel", "Nimbrel - light the lanterns of a drifting isle", [0.22, 0.3, 0.45]),
         ("ButtonOstwick", "TextOstwick", "Ostwick - a lighthouse keeper's longest night", [0.4, 0.22, 0.2]),
         ("ButtonCalvane", "TextCalvane", "Calvane - grow a garden on a moving train", [0.22, 0.36, 0.26]),
         ("ButtonPeriwen", "TextPeriwen", "Periwen - map the caves under a sleeping town", [0.38, 0.3, 0.18]),
         ("ButtonSolvary", "TextSolvary", "Solvary - race paper boats down the rain", [0.3, 0.22, 0.4])]


def menu_canvas():
    c = canvas("CanvasMenu", 10, True)
    c.child(fullscreen("FadeImageMenu", BLACK))
    # shading behind the menu so its text reads over the house
    bottom = rect(Obj("MenuSeselisApacia"), (W / 2, 0), (W, 300), pivot=(0.5, 0))
    c.child(image(bottom, "gradient", [0, 0, 0, 0.85], raycast=False))
    top = rect(Obj("MenuSeselisVirsus"), (W / 2, H), (W, 260), pivot=(0.5, 0))
    top.scale = (1, -1, 1)
    c.child(image(top, "gradient", [0, 0, 0, 0.75], raycast=False))
    c.child(label("TextTitle", (420, 610), (720, 110), "NIGHTLATCH", 84, AMBER, "middleLeft", bold=True, min_size=40))
    c.child(image(ui("TitleLine", (290, 550), (460, 4)), "", [0.98, 0.72, 0.32, 0.6], raycast=False))
    # stock of traps and gold
    c.child(image(ui("MenuTrapIcon", (92, 490), (64, 64)), "iconTrap", ICON, raycast=False, preserveAspect=True))
    c.child(label("TextTrapCountMenu", (190, 490), (120, 64), "0", 38, INK, "middleLeft", bold=True))
    c.child(image(ui("MenuGoldIcon", (92, 420), (60, 60)), "iconCoin", AMBER, raycast=False, preserveAspect=True))
    c.child(label("TextGold", (230, 420), (200, 64), "", 36, AMBER, "middleLeft", bold=True))
    # Play: the big round button; the others in a row beside it
    play = ui("ButtonPlay", (1110, 175), (190, 190))
    image(play, "circle", RED)
    button(play)
    play.child(image(fill_inset(Obj("PlayIcon"), 48, 48), "iconPlay", INK, raycast=False, preserveAspect=True))
    play.child(image(fill_inset(Obj("PlayRing"), -6, -6), "ring", AMBER, raycast=False))
    c.child(play)
    row = [("ButtonDifficulty", "iconStar"), ("ButtonSettings", "iconSettings"), ("ButtonWheel", "iconWheel"),
           ("ButtonMoreGames", "iconMenu"), ("ButtonRate", "iconHeart")]
    for i, (name, sprite) in enumerate(row):
        b = ui(name, (420 + i * 116, 90), (104, 104))
        image(b, "circle", PANEL2)
        button(b)
        b.child(image(fill_inset(Obj(name + "Icon"), 24, 24), sprite, ICON, raycast=False, preserveAspect=True))
        c.child(b)
    # the quit cross steps aside while a dialog with its own close control is open
    c.child(sole_cross(icon_button("ButtonQuit", (1220, 660), 96, "iconClose", DIM), [
        "DialogSettings", "DialogSettingsMore", "DialogKeys", "DialogQuality", "DialogLanguage", "DialogDifficulty",
        "DialogMoreGames", "DialogRate",
        "PrizeWheelFonasImage", "DialogWatchAd", "DialogQuit", "AgeDialog", "EuConsentDialog"]))
    # the free-trap offer, shown once an advert has loaded
    ad = ui("ButtonTrapAd", (300, 90), (104, 104))
    image(ad, "iconVideo", AMBER, on=False, preserveAspect=True)
    button(ad, on=False)
    c.child(ad)
    c.child(label("TextTrapTitleAd", (300, 170), (110, 44), "+1", 32, AMBER, on=False, bold=True))

    c.child(settings_dialog())
    c.child(settings_more_dialog())
    c.child(keys_dialog())
    c.child(quality_dialog())
    c.child(language_dialog())
    c.child(difficulty_dialog())
    c.child(more_games_dialog())
    c.child(rate_dialog())
    c.child(wheel_dialog())
    c.child(watch_ad_dialog())
    return c


def settings_dialog():
    pos, size = (W / 2, H / 2), (900, 600)
    g = Obj("SettingsDialog")
    g.child(panel("DialogSettings", pos, size, dim=True))
    g.child(close_button("ButtonSettingsNo", pos, size, owner="DialogSettings", under=OVER_SETTINGS))
    x0, y0 = pos[0] - size[0] / 2, pos[1] - size[1] / 2
    g.child(icon_button("ButtonSound", (x0 + 130, y0 + 450), 120, "iconSoundOn", ICON, on=False))
    g.child(icon_button("ButtonLanguage", (x0 + 290, y0 + 450), 120, "iconGlobe", ICON, on=False))
    g.child(text_button("ButtonBatterySaver", (x0 + 590, y0 + 450), (360, 104), "TextBatterySaver", "QUALITY",
                        on=False))
    g.child(toggle("ToggleDarkMode", (x0 + 290, y0 + 320), "BackgroundDarkMode", "CheckmarkDarkMode",
                   "LabelDarkMode", "Dark mode"))
    # the quality in effect just under its button, the way to the second page below them
    g.child(label("TextQuality", (x0 + 662, y0 + 364), (300, 40), "Quality: ", 24, DIM, on=False))
    # a link left empty in assets/links.json keeps its button hidden, so the privacy policy comes first
    g.child(icon_button("ButtonPrivacyPolicy", (x0 + 130, y0 + 180), 100, "iconShield", ICON, on=False))
    g.child(label("TextPrivacyPolicy", (x0 + 350, y0 + 180), (320, 70), "Privacy policy", 26, DIM, "middleLeft",
                  on=False))
    g.child(icon_button("ButtonFb", (x0 + 640, y0 + 180), 100, "circle", [0.26, 0.4, 0.7, 1], on=False))
    g.child(icon_button("ButtonTwitter", (x0 + 770, y0 + 180), 100, "circle", [0.2, 0.6, 0.85, 1], on=False))
    g.child(label("TextAppVersion", (x0 + 230, y0 + 60), (400, 50), "", 22, DIM, "middleLeft", on=False))
    g.child(label("TextResolution", (x0 + 660, y0 + 60), (400, 50), "", 22, DIM, "middleRight", on=False))
    g.child(text_button("ButtonSettingsMore", (x0 + 662, y0 + 282), (300, 96), "TextSettingsMore", "MORE",
                        color=PANEL2, font=26, on=False))
    return g


# The settings that did not fit on the first page: captions, quality following the frame rate, the
# left-handed layout, and the way to the keys. The same size and place as the first page, so turning
# a page keeps everything else where it was.
SETTINGS_MORE_TOGGLES = [("ToggleCaptions", "Captions", "Sound captions"),
                         ("ToggleAutoQuality", "AutoQuality", "Quality follows the frame rate"),
                         ("ToggleLeftHanded", "LeftHanded", "Left-handed")]


def page_header(g, prefix, pos, size, title):
    """A settings page's close cross (top-right), back arrow (top-left) and title between them."""
    x0, y0 = pos[0] - size[0] / 2, pos[1] - size[1] / 2
    g.child(close_button("Button%sNo" % prefix, pos, size, owner="Dialog" + prefix, under=OVER_DIALOG))
    g.child(icon_button("Button%sBack" % prefix, (x0 + 58, y0 + size[1] - 58), 96, "iconArrowLeft", ICON, on=False))
    g.child(label("Text%sTitle" % prefix, (pos[0], y0 + size[1] - 58), (560, 70), title, 36, AMBER, on=False,
                  bold=True))


def settings_more_dialog():
    pos, size = (W / 2, H / 2), (900, 600)
    g = Obj("SettingsMoreDialog")
    g.child(panel("DialogSettingsMore", pos, size, dim=True))
    page_header(g, "SettingsMore", pos, size, "More settings")
    x0, y0 = pos[0] - size[0] / 2, pos[1] - size[1] / 2
    for i, (name, part, s) in enumerate(SETTINGS_MORE_TOGGLES):
        g.child(toggle(name, (x0 + 290, y0 + 410 - i * 125), "Background" + part, "Checkmark" + part,
                       "Label" + part, s))
    g.child(text_button("ButtonKeys", (x0 + 700, y0 + 285), (300, 104), "TextKeys", "KEYS", on=False))
    return g


# The keys page: one row an action, its keyboard key and its gamepad button, each a button that waits
# for the next key (or pad button) pressed; a message line for what was refused; a reset to defaults.
# The rows match the game's list of actions (game/ui/ActionKeys.h) in order.
KEY_ROWS = ["Walk forward", "Walk back", "Walk left", "Walk right", "Look up", "Look down", "Look left",
            "Look right", "Open", "Hide", "Crouch", "Set trap", "Pause"]
KEY_ROW_HEIGHT = 108


def keys_dialog():
    pos, size = (W / 2, H / 2), (1000, 620)  # no taller than the shortest canvas (19.5:9 phones)
    g = Obj("KeysDialog")
    g.child(panel("DialogKeys", pos, size, dim=True))
    page_header(g, "Keys", pos, size, "Keys")
    x0, y0 = pos[0] - size[0] / 2, pos[1] - size[1] / 2
    view_x, view_w = x0 + 20, 870
    key_x, pad_x = 460, 710  # column centres inside the list
    list_y, list_h = y0 + 112, 360  # the list's bottom and height
    g.child(label("TextKeysKeyboard", (view_x + 10 + key_x, y0 + 500), (230, 44), "Keyboard", 24, DIM, on=False,
                  bold=True))
    g.child(label("TextKeysGamepad", (view_x + 10 + pad_x, y0 + 500), (230, 44), "Gamepad", 24, DIM, on=False,
                  bold=True))
    view = ui("ScrollViewKeys", (view_x + view_w / 2, list_y + list_h / 2), (view_w, list_h))
    image(view, "rounded", [0.04, 0.035, 0.03, 0.9], "sliced", on=False)
    view.add("ScrollRect", {"content": "KeysContent", "viewport": "ViewportKeys", "horizontal": False,
                            "vertical": True, "verticalScrollbar": "Scrollbar VerticalKeys"})
    port = fill_inset(Obj("ViewportKeys"), 10, 10)
    image(port, "", [0, 0, 0, 0.01], on=False)
    port.add("RectMask")
    content = Obj("KeysContent")
    content.add("RectTransform", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                  "anchoredPosition": [0, 0], "sizeDelta": [0, len(KEY_ROWS) * KEY_ROW_HEIGHT + 8]})
    for i, s in enumerate(KEY_ROWS):
        y = -8 - i * KEY_ROW_HEIGHT - KEY_ROW_HEIGHT / 2
        content.child(text(rect(Obj("TextKeyAction%d" % i), (180, y), (320, 70), anchor=(0, 1)), s, 28, INK,
                           "middleLeft", on=False, min_size=16))
        for prefix, x in (("Key", key_x), ("Pad", pad_x)):
            b = rect(Obj("Button%s%d" % (prefix, i)), (x, y), (230, 96), anchor=(0, 1))
            image(b, "pill", PANEL2, "sliced", on=False)
            button(b, on=False)
            b.child(text(fill_inset(Obj("Text%s%d" % (prefix, i)), 12, 4), "", 26, INK, bold=True, on=False,
                         min_size=14))
            content.child(b)
    port.child(content)
    view.child(port)
    g.child(view)
    bar = ui("Scrollbar VerticalKeys", (view_x + view_w + 30, list_y + list_h / 2), (30, list_h))
    image(bar, "pill", PANEL2, "sliced", on=False)
    bar.add("Scrollbar", {"direction": "bottomToTop", "size": 0.3, "handleRect": "HandleKeys",
                          "interactable": False, "enabled": False})
    handle = rect(Obj("HandleKeys"), (0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))
    image(handle, "pill", DIM, "sliced", on=False)
    bar.child(handle)
    g.child(bar)
    g.child(text_button("ButtonKeysReset", (x0 + 160, y0 + 54), (260, 96), "TextKeysReset", "RESET",
                        color=PANEL2, font=24, on=False))
    g.child(label("TextKeysMessage", (x0 + 630, y0 + 54), (680, 70), "", 24, AMBER, on=False, bold=True,
                  min_size=14))
    return g


def quality_dialog():
    pos, size = (W / 2, H / 2), (820, 560)
    g = Obj("QualityDialog")
    g.child(panel("DialogQuality", pos, size, dim=True))
    g.child(close_button("ButtonQualityNo", pos, size, owner="DialogQuality", under=OVER_DIALOG))
    for i, (b, t, s) in enumerate(QUALITY):
        col, row = i % 2, i // 2
        x = pos[0] - 190 + col * 380
        y = pos[1] + 120 - row * 130
        g.child(text_button(b, (x, y), (340, 104), t, s, sprite="roundedOutline", color=WHITE, on=False))
    return g


def language_dialog():
    pos, size = (W / 2, H / 2), (940, 580)
    g = Obj("LanguageDialog")
    g.child(panel("DialogLanguage", pos, size, dim=True))
    g.child(close_button("ButtonLanguageNo", pos, size, owner="DialogLanguage", under=OVER_DIALOG))
    for i, (b, t, s) in enumerate(LANGUAGES):
        col, row = i % 3, i // 3
        x = pos[0] - 290 + col * 290
        y = pos[1] + 120 - row * 140  # the top row clear of the close button
        g.child(text_button(b, (x, y), (260, 104), t, s, color=PANEL2, on=False))
    return g


def difficulty_dialog():
    pos, size = (W / 2, H / 2), (940, 640)
    g = Obj("DifficultyDialog")
    g.child(panel("DialogDifficulty", pos, size, dim=True))
    g.child(close_button("ButtonDifficultyNo", pos, size, owner="DialogDifficulty", under=OVER_DIALOG))
    g.child(label("DifficultyHeaderText", (pos[0], pos[1] + 245), (600, 70), "Difficulty", 42, AMBER, on=False,
                  bold=True))
    for i, (b, t, s) in enumerate(DIFFICULTY):
        col, row = i % 2, i // 2
        x = pos[0] - 210 + col * 420
        y = pos[1] + 110 - row * 125
        g.child(text_button(b, (x, y), (380, 104), t, s, sprite="roundedOutline", color=WHITE, on=False))
    g.child(label("DifficultyDescriptionText", (pos[0], pos[1] - 195), (820, 170), "", 28, INK, on=False,
                  min_size=16))
    return g


def more_games_dialog():
    pos, size = (W / 2, H / 2), (900, 620)
    g = Obj("MoreGamesDialog")
    g.child(panel("DialogMoreGames", pos, size, dim=True))
    g.child(close_button("ButtonMoreGamesNo", pos, size, owner="DialogMoreGames", under=OVER_DIALOG))
    view = ui("ScrollViewMoreGames", (pos[0] - 20, pos[1] - 30), (720, 500))
    image(view, "rounded", [0.04, 0.035, 0.03, 0.9], "sliced", on=False)
    view.add("ScrollRect", {"content": "MoreGamesContent", "viewport": "ViewportMoreGames", "horizontal": False,
                            "vertical": True, "verticalScrollbar": "Scrollbar VerticalMoreGames"})
    port = fill_inset(Obj("ViewportMoreGames"), 10, 10)
    image(port, "", [0, 0, 0, 0.01], on=False)
    port.add("RectMask")
    content = Obj("MoreGamesContent")
    content.add("RectTransform", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                  "anchoredPosition": [0, 0], "sizeDelta": [0, len(GAMES) * 150 + 20]})
    for i, (b, t, s, col) in enumerate(GAMES):
        tile = rect(Obj(b), (0, -20 - i * 150), (-40, 130), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))
        image(tile, "rounded", col + [1], "sliced", on=False)
        button(tile, on=False)
        tile.child(text(fill_inset(Obj(t), 30, 10), s, 36, INK, "middleLeft", True, on=False, min_size=20))
        content.child(tile)
    port.child(content)
    view.child(port)
    g.child(view)
    bar = ui("Scrollbar VerticalMoreGames", (pos[0] + 380, pos[1] - 30), (36, 500))
    image(bar, "pill", PANEL2, "sliced", on=False)
    bar.add("Scrollbar", {"direction": "bottomToTop", "size": 0.5, "handleRect": "HandleMoreGames",
                          "interactable": False, "enabled": False})
    handle = rect(Obj("HandleMoreGames"), (0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1))
    image(handle, "pill", DIM, "sliced", on=False)
    bar.child(handle)
    g.child(bar)
    return g


def rate_dialog():
    pos, size = (W / 2, H / 2), (820, 420)
    g = Obj("RateDialog")
    g.child(panel("DialogRate", pos, size))
    g.child(label("TextRate", (pos[0], pos[1] + 60), (720, 220), "", 32, INK, on=False))
    g.child(icon_button("ButtonRateNo", (pos[0] - 150, pos[1] - 120), 110, "iconClose", DIM, on=False))
    g.child(icon_button("ButtonRateYes", (pos[0] + 150, pos[1] - 120), 110, "iconHeart", AMBER, on=False))
    return g


def wheel_dialog():
    g = Obj("PrizeWheel")
    # the wheel's backdrop covers the screen; a tap beside the wheel closes it
    back = fill_parent(Obj("PrizeWheelFonasImage"))
    image(back, "", [0.02, 0.015, 0.015, 0.88], on=False)
    back.add("Button", {"targetGraphic": ".", "transition": "none"})
    g.child(back)
    cx, cy, R = W / 2, H / 2 - 20, 270
    wheel = ui("WheelImage", (cx, cy), (2 * R, 2 * R))
    image(wheel, "circle", [0.16, 0.12, 0.1, 1], on=False)
    colors = [[0.55, 0.14, 0.1, 1], [0.13, 0.1, 0.09, 1]]
    import math
    for k in range(1, 9):
        # sector k is under the pointer while the wheel is turned 45(k-1) to 45k degrees
        centre = -(45 * k - 22.5)
        sec = fill_inset(Obj("Prize%dImage" % k), 14, 14)
        sec.rot = (0, 0, centre + 22.5)
        image(sec, "circle", colors[k % 2], "filled", on=False, fillMethod="radial360", fillOrigin=2,
              fillClockwise=True, fillAmount=0.125, raycast=False)
        wheel.child(sec)
        a = math.radians(centre)
        tx, ty = -math.sin(a) * R * 0.66, math.cos(a) * R * 0.66
        lab = rect(Obj("Prize%dText" % k), (R + tx, R + ty), (150, 60))
        lab.rot = (0, 0, centre)
        text(lab, "", 34, AMBER if k % 2 else INK, bold=True, on=False)
        wheel.child(lab)
    g.child(wheel)
    g.child(image(ui("WheelArrowImage", (cx, cy + R + 20), (80, 80)), "iconArrowDown", AMBER, on=False,
                  preserveAspect=True, raycast=False))
    spin = ui("WheelSpinButton", (cx, cy), (150, 150))
    image(spin, "circle", RED, on=False)
    button(spin, on=False)
    spin.child(text(fill_inset(Obj("WheelSpinText"), 12, 12), "Spin!", 32, INK, bold=True, on=False))
    g.child(spin)
    g.child(label("WheelText", (cx, H - 50), (800, 60), "", 30, INK, on=False))
    # the prize won
    pos, size = (cx, cy), (560, 360)
    g.child(panel("PrizeDialog", pos, size, color=[0.09, 0.075, 0.07, 1]))
    g.child(image(ui("PrizeImage", (cx, cy + 60), (140, 140)), "iconCoin", AMBER, on=False, preserveAspect=True,
                  raycast=False))
    g.child(label("PrizeText", (cx, cy - 50), (400, 80), "", 56, AMBER, on=False, bold=True))
    g.child(icon_button("PrizeCancelButton", (cx, cy - 130), 96, "iconCheck", ICON, on=False))
    return g


def watch_ad_dialog():
    pos, size = (W / 2, H / 2), (780, 400)
    g = Obj("WatchAdDialog")
    g.child(panel("DialogWatchAd", pos, size))
    g.child(label("TextWatchAd", (pos[0], pos[1] + 60), (680, 180), "", 34, INK, on=False))
    g.child(icon_button("ButtonWatchAdNo", (pos[0] - 150, pos[1] - 110), 110, "iconClose", DIM, on=False))
    g.child(icon_button("ButtonWatchAdYes", (pos[0] + 150, pos[1] - 110), 110, "iconVideo", AMBER, on=False))
    return g


# --- the overlay: loading, quit, age gate and consent ------------------------------------------------------

def overlay_canvas():
    c = canvas("CanvasOverlay", 100, True)
    c.child(fullscreen("LoadingUzsklanda", [0.02, 0.018, 0.025, 1], on=False, raycast=True))
    c.child(label("LoadingText", (W / 2, H / 2), (900, 140), "NIGHTLATCH", 96, AMBER, on=False, bold=True,
                  min_size=40))
    # the first launch measures the frame rate behind the card for a while: a hint and how far it is
    c.child(label("LoadingHint", (W / 2, H / 2 - 100), (800, 60), "Preparing the house...", 32, INK, on=False))
    c.child(image(ui("LoadingProgressTrack", (W / 2, H / 2 - 160), (520, 16)), "pill", PANEL2, "sliced", on=False,
                  raycast=False))
    c.child(image(ui("LoadingProgress", (W / 2, H / 2 - 160), (508, 8)), "", AMBER, "filled", on=False,
                  raycast=False, fillMethod="horizontal", fillOrigin=0, fillAmount=0))
    # the frame-time overlay, off until F3
    stats = label("TextFrameStats", (W / 2, H - 60), (700, 36), "", 22, AMBER, on=False, bold=True)
    stats.add("FrameStatsOverlay", {})
    c.child(stats)
    pos, size = (W / 2, H / 2), (760, 380)
    c.child(panel("DialogQuit", pos, size, dim=True))
    c.child(label("TextQuit", (pos[0], pos[1] + 70), (660, 160), "", 40, INK, on=False, bold=True))
    c.child(icon_button("ButtonQuitNo", (pos[0] - 150, pos[1] - 100), 110, "iconClose", DIM, on=False))
    c.child(icon_button("ButtonQuitYes", (pos[0] + 150, pos[1] - 100), 110, "iconCheck", AMBER, on=False))
    # the age gate
    pos, size = (W / 2, H / 2 + 40), (860, 520)
    c.child(panel("AgeDialog", pos, size))
    c.child(label("AgeQuestion", (pos[0], pos[1] + 170), (760, 120), "", 36, INK, on=False, bold=True))
    field = ui("InputFieldYear", (pos[0], pos[1] + 20), (360, 110))
    image(field, "rounded", PANEL2, "sliced", on=False)
    # the hint sits above the digits, so it may stay while the year is typed (the dialog shows and hides it)
    field.add("InputField", {"contentType": "digits", "characterLimit": 4, "textComponent": "BirthYearText",
                             "targetGraphic": ".", "enabled": False})
    field.child(text(rect(Obj("BirthYearText"), (180, 48), (320, 80)), "", 56, INK, bold=True, fit=False, on=False))
    c.child(field)
    c.child(label("PlaceholderYear", (pos[0], pos[1] + 95), (420, 40), "", 24, DIM, on=False))
    c.child(text_button("ConfirmButton", (pos[0], pos[1] - 160), (420, 110), "ConfirmText", "", on=False))
    pos2, size2 = (W / 2, H / 2), (700, 340)
    c.child(panel("DialogInvalidYear", pos2, size2))
    c.child(label("TextInvalidYear", (pos2[0], pos2[1] + 60), (600, 120), "", 38, INK, on=False, bold=True))
    c.child(icon_button("ButtonInvalidYearCancel", (pos2[0], pos2[1] - 90), 110, "iconCheck", ICON, on=False))
    # advert consent
    pos, size = (W / 2, H / 2), (1100, 640)  # fits the shortest canvas (19.5:9 phones)
    c.child(panel("EuConsentDialog", pos, size))
    c.child(image(ui("EuConsentImage", (pos[0] - 440, pos[1] + 250), (110, 110)), "iconShield", AMBER, on=False,
                  preserveAspect=True, raycast=False))
    c.child(label("EuConsentGameTitle", (pos[0] + 40, pos[1] + 250), (820, 90), "", 44, AMBER, "middleLeft",
                  on=False, bold=True))
    c.child(label("EuConsentQuestion1", (pos[0], pos[1] + 140), (1000, 100), "", 28, INK, on=False))
    c.child(label("EuConsentQuestion2", (pos[0], pos[1] + 50), (1000, 70), "", 30, AMBER, on=False, bold=True))
    c.child(label("EuConsentQuestion3", (pos[0], pos[1] - 60), (1000, 130), "", 24, DIM, on=False))
    c.child(text_button("EuConsentYesButton", (pos[0] - 260, pos[1] - 230), (480, 130), "EuConsentYesText", "",
                        on=False, font=28))
    c.child(text_button("EuConsentNoButton", (pos[0] + 260, pos[1] - 230), (480, 130), "EuConsentNoText", "",
                        color=PANEL2, on=False, font=28))
    return c


# --- gameplay --------------------------------------------------------------------------------------------

def hold_widgets(prefix, status, progress, btn, lab, x, y, sprite, s):
    g = Obj(prefix)
    g.child(image(ui(status, (x, y), (210, 210)), "circle", [0.05, 0.04, 0.04, 0.75], on=False, raycast=False))
    g.child(image(ui(progress, (x, y), (210, 210)), "ring", AMBER, "filled", on=False, raycast=False,
                  fillMethod="radial360", fillOrigin=2, fillClockwise=True, fillAmount=0))
    b = ui(btn, (x, y), (150, 150))
    image(b, sprite, ICON, on=False, preserveAspect=True)
    button(b, on=False)
    g.child(b)
    g.child(label(lab, (x, y + 145), (360, 60), s, 30, AMBER, on=False, bold=True))
    return g


def gameplay_canvas():
    c = canvas("Canvas", 20, True)
    c.child(image(ui("Taikiklis", (W / 2, H / 2), (12, 12)), "circle", [1, 0.95, 0.85, 0.55], raycast=False))
    # movement pad at the left edge, its knob at rest in the middle
    pad = ui("ControlBorderLeft", (150, 190), (300, 300))
    image(pad, "ring", [0.95, 0.88, 0.75, 0.35], raycast=False)
    for i, (sprite, dx, dy) in enumerate((("iconArrowUp", 0, 105), ("iconArrowDown", 0, -105),
                                          ("iconArrowLeft", -105, 0), ("iconArrowRight", 105, 0))):
        pad.child(image(rect(Obj("PadRodykle%d" % i), (150 + dx, 150 + dy), (48, 48)), sprite,
                        [0.95, 0.88, 0.75, 0.3], raycast=False, preserveAspect=True))
    c.child(pad)
    c.child(image(ui("ControlLeft", (150, 190), (130, 130)), "softCircle", [0.98, 0.9, 0.75, 0.55], raycast=False))
    c.child(rect(Obj("BannerRect"), (W / 2, H - 60), (W, 120)))
    # prompts, outlined so they read over a lit wall as well as over the dark
    c.child(outlined(label("TextInfo", (W / 2, H - 110), (900, 70), "", 34, AMBER, on=False, bold=True)))
    c.child(outlined(label("TextOpenClose", (W / 2, 230), (760, 64), "", 34, INK, on=False, bold=True)))
    # actions under the right thumb: Open at the corner, Hide above and inside it (both can show at once
    # in a room with a hiding place), crouch to the left of Open; every one at least 96 units wide
    c.child(icon_button("ButtonOpen", (1150, 190), 150, "iconDoor", AMBER, on=False))
    c.child(icon_button("ButtonHide", (990, 300), 136, "iconHide", ICON, on=False))
    c.child(icon_button("ButtonCrouch", (970, 120), 120, "iconCrouch", ICON))
    c.child(icon_button("ButtonTrap", (1190, 410), 104, "iconTrap", ICON))
    c.child(label("TextTrapCount", (1190, 345), (80, 40), "0", 28, AMBER, bold=True))
    c.child(icon_button("ButtonSensitivity", (1090, 655), 96, "iconSettings", DIM))
    c.child(icon_button("ButtonQuitToMenu", (1210, 655), 96, "iconPause", DIM))
    c.child(hold_widgets("Atrakinimas", "UnlockStatusImage", "UnlockProgessImage", "ButtonUnlock", "TextUnlock",
                         820, 330, "iconLock", "Hold to unlock"))
    c.child(hold_widgets("SpastoStatymas", "TrapStatusImage", "TrapProgessImage", "ButtonTraping", "TextTraping",
                         460, 330, "iconTrap", "HOLD TO TRAP"))
    # the note
    note = Obj("Rastelis")
    note.child(image(ui("PopierelisImage", (W / 2, H / 2), (560, 400)), "rounded", [0.9, 0.84, 0.68, 1], "sliced",
                     on=False, raycast=True))
    note.child(label("PopierelisText", (W / 2, H / 2 - 10), (480, 200), "", 110, [0.2, 0.12, 0.08, 1], on=False,
                     bold=True, min_size=40))
    note.child(icon_button("ButtonCancelPopierelis", (W / 2 + 250, H / 2 + 170), 96, "iconClose",
                           [0.25, 0.16, 0.1, 1], on=False))
    c.child(note)
    # quit to the menu
    pos, size = (W / 2, H / 2), (760, 380)
    q = Obj("QuitToMenuDialog")
    q.child(panel("DialogQuitToMenu", pos, size, dim=True))
    q.child(label("TextQuitToMenu", (pos[0], pos[1] + 70), (660, 160), "Quit to main menu?", 38, INK, on=False,
                  bold=True))
    q.child(icon_button("ButtonQuitNoToMenu", (pos[0] - 150, pos[1] - 100), 110, "iconClose", DIM, on=False))
    q.child(icon_button("ButtonQuitYesToMenu", (pos[0] + 150, pos[1] - 100), 110, "iconCheck", AMBER, on=False))
    c.child(q)
    # look sensitivity and dark mode during a run
    pos, size = (W / 2, H / 2), (820, 460)
    s = Obj("SensitivityDialog")
    s.child(panel("DialogSensitivity", pos, size, dim=True))
    s.child(label("SensitivityText", (pos[0], pos[1] + 150), (600, 70), "Sensitivity", 38, AMBER, on=False,
                  bold=True))
    slider = ui("SliderSensitivity", (pos[0] - 50, pos[1] + 50), (620, 96))
    slider.add("Slider", {"minValue": 0.05, "maxValue": 2.0, "value": 0.5, "handleRect": "HandleSensitivity",
                          "fillRect": "FillSensitivity", "valueText": "ValueSensitivity", "valueDecimals": 2,
                          "keyStep": 0.05, "targetGraphic": "HandleSensitivity", "transition": "colorTint",
                          "highlightedColor": [1, 0.9, 0.72, 1], "pressedColor": [0.8, 0.6, 0.3, 1],
                          "enabled": False})
    track = rect(Obj("BackgroundSensitivity"), (0, 0), (0, 28), anchor=(0, 0.5), anchor_max=(1, 0.5))
    image(track, "rounded", PANEL2, "sliced", on=False, pixelsPerUnitMultiplier=3)
    slider.child(track)
    # the fill and the value follow the slider on and off
    fill_area = rect(Obj("FillAreaSensitivity"), (0, 0), (-60, 28), anchor=(0, 0.5), anchor_max=(1, 0.5))
    fill = rect(Obj("FillSensitivity"), (0, 0), (60, 0), anchor=(0, 0), anchor_max=(0.5, 1))
    image(fill, "rounded", [0.8, 0.5, 0.2, 1], "sliced", on=False, pixelsPerUnitMultiplier=3, raycast=False)
    fill_area.child(fill)
    slider.child(fill_area)
    slider.child(text(rect(Obj("ValueSensitivity"), (700, 48), (120, 60)), "0.50", 30, INK, "middleLeft", True,
                      on=False))
    area = rect(Obj("HandleAreaSensitivity"), (0, 0), (-60, 0), anchor=(0, 0), anchor_max=(1, 1))
    knob = rect(Obj("HandleSensitivity"), (0, 0), (72, 72), anchor=(0.5, 0.5))
    image(knob, "circle", AMBER, on=False)
    area.child(knob)
    slider.child(area)
    s.child(slider)
    s.child(toggle("ToggleDarkModeInGame", (pos[0] - 120, pos[1] - 80), "BackgroundDarkModeInGame",
                   "CheckmarkDarkModeInGame", "LabelDarkModeInGame", "Dark mode"))
    s.child(icon_button("ButtonCancelSensitivity", (pos[0] + 300, pos[1] - 150), 110, "iconCheck", AMBER, on=False))
    c.child(s)
    c.child(caption_widgets())
    c.child(fullscreen("FadeImage", BLACK))
    return c


CAPTION_ROWS = 3


def caption_widgets():
    """The stack of sound captions under the information line, held to the top centre: each row a dark
    band with an arrow towards the sound (the game turns it) and the caption, newest on top. Narrow
    enough to keep clear of the pause and settings buttons on the squarest screen, and short enough to end
    above the unlock and trap buttons on the widest (where the canvas is lowest)."""
    width, row, gap, top = 520, 34, 4, 148
    height = CAPTION_ROWS * (row + gap)
    stack = rect(Obj("CaptionStack"), (0, -top), (width, height), anchor=(0.5, 1), pivot=(0.5, 1))
    for i in range(CAPTION_ROWS):
        y = height - row / 2 - i * (row + gap)
        stack.child(image(rect(Obj("CaptionRow%d" % i), (width / 2, y), (width, row)), "pill",
                          [0.02, 0.015, 0.02, 0.6], "sliced", on=False, raycast=False))
        stack.child(image(rect(Obj("CaptionArrow%d" % i), (26, y), (30, 30)), "iconArrowUp", AMBER, on=False,
                          raycast=False, preserveAspect=True))
        stack.child(outlined(text(rect(Obj("CaptionText%d" % i), (width / 2 + 22, y), (width - 70, row)), "", 24,
                                  INK, "middleLeft", bold=True, on=False)))
    return stack


# --- the keypad, the tasks and the end screens -----------------------------------------------------------

def keypad_canvas():
    c = canvas("CanvasSeifas", 30, False, tag="canvSeifas")
    c.child(fullscreen("SeifoFonas", [0, 0, 0, 0.55], raycast=True))
    # no taller than the shortest canvas (19.5:9 phones), with the close button inside it
    c.child(image(ui("SeifoPultas", (W / 2, H / 2), (470, 640)), "rounded", [0.16, 0.17, 0.18, 1], "sliced"))
    c.child(image(ui("SeifoEkranas", (W / 2, H / 2 + 250), (380, 110)), "rounded", [0.03, 0.08, 0.05, 1], "sliced"))
    c.child(label("TextSeifoKodas", (W / 2, H / 2 + 250), (350, 96), "", 64, [0.45, 1.0, 0.55, 1], bold=True,
                  min_size=20))
    keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
    for i, k in enumerate(keys):
        col, row = i % 3, i // 3
        x = W / 2 - 130 + col * 130
        y = H / 2 + 110 - row * 112
        b = ui("Button" + k, (x, y), (116, 100))
        image(b, "rounded", [0.32, 0.33, 0.35, 1] if k not in "*#" else [0.45, 0.3, 0.2, 1], "sliced")
        button(b)
        b.child(text(fill_inset(Obj("Klavisas" + k), 4, 4), k, 48, INK, bold=True, fit=False))
        c.child(b)
    c.child(icon_button("ButtonSeifasClose", (W / 2 + 330, H / 2 + 250), 110, "iconClose", ICON))
    return c


def task_canvas():
    c = canvas("CanvasTask", 40, False)
    c.child(fullscreen("UzduociuFonas", [0, 0, 0, 0.6], raycast=True))
    pos, size = (W / 2, H / 2), (1000, 600)
    c.child(image(ui("UzduociuPanele", pos, size), "rounded", PANEL, "sliced"))
    c.child(image(ui("UzduociuIkona", (pos[0] - 420, pos[1] + 250), (80, 80)), "iconKey", AMBER, raycast=False,
                  preserveAspect=True))
    # the list sits high enough for the back arrow below the last badge, and its lines end before the
    # Play button's column, so a long line (Russian) wraps instead of running under it
    for i in range(5):
        y = pos[1] + 170 - i * 82
        c.child(image(ui("TaskBullet%d" % (i + 1), (pos[0] - 400, y), (56, 56)), "circle", RED, raycast=False))
        c.child(label("TaskNumber%d" % (i + 1), (pos[0] - 400, y), (56, 56), str(i + 1), 30, INK, bold=True))
        c.child(label("TextTask%d" % (i + 1), (pos[0] - 20, y), (680, 76), "", 32, INK, "middleLeft"))
    play = ui("ButtonTaskPlay", (pos[0] + 400, pos[1] - 250), (130, 130))
    image(play, "circle", RED)
    button(play)
    play.child(image(fill_inset(Obj("TaskPlayIcon"), 34, 34), "iconPlay", INK, raycast=False, preserveAspect=True))
    c.child(play)
    c.child(icon_button("ButtonTaskBack", (pos[0] - 420, pos[1] - 250), 100, "iconArrowLeft", DIM))
    return c


def success_canvas():
    c = canvas("CanvasSuccess", 50, False)
    c.child(fullscreen("FadeImageSucess", [0, 0, 0, 0]))
    # left of centre, with the splits column beside it
    pos, size = (W / 2 - 190, H / 2), (680, 560)
    c.child(image(ui("PergalesPanele", pos, size), "rounded", PANEL, "sliced"))
    c.child(image(ui("PergalesIkona", (pos[0], pos[1] + 200), (120, 120)), "iconKey", AMBER, raycast=False,
                  preserveAspect=True))
    c.child(label("TextTimeHeader", (pos[0], pos[1] + 110), (600, 70), "Time", 44, AMBER, bold=True))
    c.child(image(ui("LaikoJuosta", (pos[0], pos[1] + 20), (560, 40)), "pill", PANEL2, "sliced", raycast=False))
    c.child(image(ui("ImageTimeCurrent", (pos[0], pos[1] + 20), (560, 40)), "pill", AMBER, "filled", raycast=False,
                  fillMethod="horizontal", fillOrigin=0, fillAmount=1))
    c.child(label("TextTime", (pos[0], pos[1] - 50), (400, 90), "00:00", 70, INK, bold=True))
    c.child(image(ui("GeriausiasIkona", (pos[0] - 250, pos[1] - 140), (56, 56)), "iconStar", AMBER, raycast=False,
                  preserveAspect=True))
    c.child(image(ui("GeriausioJuosta", (pos[0] + 20, pos[1] - 140), (440, 26)), "pill", PANEL2, "sliced",
                  raycast=False))
    c.child(image(ui("ImageTimeBest", (pos[0] + 20, pos[1] - 140), (440, 26)), "pill", [0.85, 0.6, 0.3, 1],
                  "filled", raycast=False, fillMethod="horizontal", fillOrigin=0, fillAmount=0))
    c.child(label("TextBestTime", (pos[0], pos[1] - 200), (400, 60), "", 34, DIM, bold=True))
    c.child(icon_button("ButtonSuccessMenu", (pos[0] + 270, pos[1] - 215), 104, "iconMenu", ICON))
    c.child(splits_widgets())
    return c


SPLIT_STEPS = ["splitNote", "splitSafe", "splitKey", "splitKeyDoor", "splitLockpick", "splitGate"]


def splits_widgets():
    """This run's time at each step of the chain beside the best run's at the same difficulty, in a
    column to the right of the success panel (which the splits make room for by sitting to the left:
    see success_canvas). Rows are written by the game at the end of a run."""
    g = Obj("Splits")
    x, y, w, h = W / 2 + 370, H / 2, 360, 560
    g.child(image(ui("SplitsPanel", (x, y), (w, h)), "rounded", PANEL, "sliced", raycast=False))
    g.child(label("TextSplitsHeader", (x, y + h / 2 - 50), (w - 40, 56), "Splits", 34, AMBER, bold=True))
    g.child(label("TextSplitsThisRun", (x + 40, y + h / 2 - 105), (100, 40), "Run", 22, DIM, bold=True))
    g.child(label("TextSplitsBest", (x + 130, y + h / 2 - 105), (100, 40), "Best", 22, DIM, bold=True))
    for i in range(len(SPLIT_STEPS)):
        ry = y + h / 2 - 160 - i * 62
        g.child(label("TextSplitName%d" % i, (x - 85, ry), (170, 54), "", 24, INK, "middleLeft", min_size=12))
        g.child(label("TextSplitTime%d" % i, (x + 40, ry), (100, 54), "--:--", 26, INK, bold=True))
        g.child(label("TextSplitBest%d" % i, (x + 130, ry), (100, 54), "--:--", 26, DIM, bold=True))
    return g


def fail_canvas():
    c = canvas("CanvasFail", 50, False)
    c.child(fullscreen("FadeImageFail", [0, 0, 0, 0]))
    c.child(fullscreen("EndingImage", [0.45, 0.02, 0.02, 0.75], on=False, sprite="gradient"))
    c.child(image(ui("PralaimejimoIkona", (W / 2, H / 2 + 60), (220, 220)), "iconEye", [0.85, 0.15, 0.12, 0.9],
                  raycast=False, preserveAspect=True))
    # what ended the run, written by the game when the run fails
    c.child(label("TextFailCause", (W / 2, H / 2 + 225), (900, 80), "", 46, INK, bold=True))
    # Play again beside Menu, each named below it
    c.child(icon_button("ButtonFailMenu", (W / 2 - 120, H / 2 - 150), 120, "iconMenu", ICON))
    c.child(label("TextFailMenu", (W / 2 - 120, H / 2 - 240), (220, 48), "Menu", 30, DIM, bold=True))
    again = ui("ButtonFailPlayAgain", (W / 2 + 120, H / 2 - 150), (120, 120))
    image(again, "circle", RED)
    button(again)
    again.child(image(fill_inset(Obj("FailPlayAgainIcon"), 32, 32), "iconPlay", INK, raycast=False,
                      preserveAspect=True))
    c.child(again)
    c.child(label("TextFailPlayAgain", (W / 2 + 120, H / 2 - 240), (220, 48), "Play again", 30, DIM, bold=True))
    return c


def build_screens():
    return {
        "menu": [menu_canvas()],
        "gameplay": [gameplay_canvas()],
        "keypad": [keypad_canvas()],
        "task": [task_canvas()],
        "end": [success_canvas(), fail_canvas()],
        "overlay": [overlay_canvas()],
    }


# --- what each widget calls ------------------------------------------------------------------------------

def _call(cls_op, target="Internal", arg=None):
    b = {"target": target, "call": cls_op}
    if arg is not None:
        b["arg"] = arg
    return b


CLICKS = {
    # main menu
    "ButtonPlay": "GameplayControls.ShowTask", "ButtonDifficulty": "GameplayControls.ShowDialogDifficulty",
    "ButtonSettings": "GameplayControls.ShowDialogSettings", "ButtonWheel": "GameplayControls.ShowWheelDialog",
    "ButtonMoreGames": "GameplayControls.OnClickMoreGames", "ButtonRate": "GameplayControls.ShowDialogRate",
    "ButtonQuit": "GameplayControls.ShowQuitDialog", "ButtonTrapAd": "GameplayControls.ShowDialogWatchAd",
    # settings, quality, language, difficulty, more games, rate, wheel, advert
    "ButtonSettingsNo": "GameplayControls.HideDialogSettings", "ButtonSound": "GameplayControls.OnSoundClick",
    "ButtonBatterySaver": "GameplayControls.ShowQuality", "ButtonLanguage": "GameplayControls.ShowDialogTranslate",
    "ButtonFb": "GameplayControls.OnFbClick", "ButtonTwitter": "GameplayControls.OnTwitterClick",
    "ButtonPrivacyPolicy": "GameplayControls.OnClickPrivacyPolicy",
    "ButtonSettingsMore": "GameplayControls.ShowSettingsMore",
    "ButtonSettingsMoreNo": "GameplayControls.HideDialogSettings",
    "ButtonSettingsMoreBack": "GameplayControls.HideSettingsMore",
    "ButtonKeys": "GameplayControls.ShowDialogKeys", "ButtonKeysNo": "GameplayControls.HideDialogSettings",
    "ButtonKeysBack": "GameplayControls.HideDialogKeys", "ButtonKeysReset": "GameplayControls.OnClickResetKeys",
    "ButtonQualityNo": "GameplayControls.HideQuality",
    "ButtonFastest": "GameplayControls.SetQualityFastest", "ButtonFast": "GameplayControls.SetQualityFast",
    "ButtonSimple": "GameplayControls.SetQualitySimple", "ButtonGood": "GameplayControls.SetQualityGood",
    "ButtonBeautiful": "GameplayControls.SetQualityBeautiful",
    "ButtonFantastic": "GameplayControls.SetQualityFantastic",
    "ButtonLanguageNo": "GameplayControls.HideDialogTranslate",
    "ButtonEnglish": "GameplayControls.OnClickEn", "ButtonRussian": "GameplayControls.OnClickRu",
    "ButtonSpanish": "GameplayControls.OnClickEs", "ButtonBrasil": "GameplayControls.OnClickPt",
    "ButtonGermany": "GameplayControls.OnClickDe", "ButtonFrench": "GameplayControls.OnClickFr",
    "ButtonItaly": "GameplayControls.OnClickIt", "ButtonJapan": "GameplayControls.OnClickJp",
    "ButtonKorea": "GameplayControls.OnClickKr",
    "ButtonDifficultyNo": "GameplayControls.HideDialogDifficulty", "ButtonEasy": "GameplayControls.OnClickEasy",
    "ButtonMedium": "GameplayControls.OnClickMedium", "ButtonHard": "GameplayControls.OnClickHard",
    "ButtonImpossible": "GameplayControls.OnClickIMpossible",
    "ButtonMoreGamesNo": "GameplayControls.OnClickNoMoreGames",
    "ButtonNimbrel": "GameplayControls.OnClickMoreGamesNimbrel",
    "ButtonOstwick": "GameplayControls.OnClickMoreGamesOstwick",
    "ButtonCalvane": "GameplayControls.OnClickMoreGamesCalvane",
    "ButtonPeriwen": "GameplayControls.OnClickMoreGamesPeriwen",
    "ButtonSolvary": "GameplayControls.OnClickMoreGamesSolvary",
    "ButtonRateNo": "GameplayControls.HideDialogRate", "ButtonRateYes": "GameplayControls.OnClickRateYes",
    "PrizeWheelFonasImage": "GameplayControls.HideWheelDialog", "WheelSpinButton": "GameplayControls.SpinWheel",
    "PrizeCancelButton": "GameplayControls.HidePrizeDialog",
    "ButtonWatchAdNo": "GameplayControls.HideDialogWatchAd", "ButtonWatchAdYes": "GameplayControls.OnClickPrize",
    # overlay
    "ButtonQuitNo": "GameplayControls.HideQuitDialog", "ButtonQuitYes": "GameplayControls.OnClickQuitYes",
    "ConfirmButton": "GameplayControls.OnClickConfirmYear",
    "ButtonInvalidYearCancel": "GameplayControls.HideInvalidYear",
    "EuConsentYesButton": "GameplayControls.OnClickEuConsentYes",
    "EuConsentNoButton": "GameplayControls.OnClickEuConsentNo",
    # gameplay
    "ButtonOpen": "GameplayControls.OnClickOpen", "ButtonHide": "GameplayControls.OnClickHide",
    "ButtonCrouch": "GameplayControls.OnClickCrouch", "ButtonTrap": "GameplayControls.OnClickTrap",
    "ButtonCancelPopierelis": "GameplayControls.HidePopierelis",
    "ButtonSensitivity": "GameplayControls.OnClickSensitivity",
    "ButtonCancelSensitivity": "GameplayControls.OnClickCancelSensitivity",
    "ButtonQuitToMenu": "GameplayControls.ShowQuitDialogMenu",
    "ButtonQuitNoToMenu": "GameplayControls.HideQuitDialogMenu",
    "ButtonQuitYesToMenu": "GameplayControls.OnClickQuitYesToMenu",
    # keypad, tasks, end screens
    "ButtonSeifasClose": "GameplayControls.HideSeifasCode",
    "ButtonTaskPlay": "GameplayControls.OnPlayClick", "ButtonTaskBack": "GameplayControls.HideTask",
    "ButtonSuccessMenu": "GameplayControls.OnClickQuitYesToMenu",
    "ButtonFailMenu": "GameplayControls.OnClickQuitYesToMenu",
    "ButtonFailPlayAgain": "GameplayControls.OnClickPlayAgain",
}
HOLDS = {
    "ButtonUnlock": ("GameplayControls.OnClickUnlock", "GameplayControls.OnReleaseUnlock"),
    "ButtonTraping": ("GameplayControls.OnClickTraping", "GameplayControls.OnReleaseTraping"),
}
TOGGLES = {
    "ToggleDarkMode": "GameplayControls.OnClickDarkMode",
    "ToggleDarkModeInGame": "GameplayControls.OnClickDarkModeInGame",
    "ToggleCaptions": "GameplayControls.OnClickCaptions",
    "ToggleAutoQuality": "GameplayControls.OnClickAutoQuality",
    "ToggleLeftHanded": "GameplayControls.OnClickLeftHanded",
}


def bindings():
    """A patch file that wires every widget to its handler: each keypad key calls the handler of its own
    component, everything else the controller object "Internal"."""
    out = {}
    for name, call in CLICKS.items():
        out[name] = {"components": {"Button": {"onClick": [_call(call)]}}}
    for k in ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"]:
        out["Button" + k] = {"components": {"Button": {"onClick": [_call("GameplayControls.ClickSeifasButton", ".")]}}}
    for name, (press, release) in HOLDS.items():
        out[name] = {"components": {"Button": {"onPress": [_call(press)], "onRelease": [_call(release)]}}}
    for name, call in TOGGLES.items():
        out[name] = {"components": {"Toggle": {"onValueChanged": [_call(call)]}}}
    # each row of the keys page tells the handler which action it is
    for i in range(len(KEY_ROWS)):
        out["ButtonKey%d" % i] = {"components": {"Button": {"onClick": [_call("GameplayControls.OnClickBindKey",
                                                                                arg=i)]}}}
        out["ButtonPad%d" % i] = {"components": {"Button": {"onClick": [_call("GameplayControls.OnClickBindPad",
                                                                                arg=i)]}}}
    return out
