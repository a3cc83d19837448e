#!/usr/bin/env python3
"""Writes the menu scene's prefabs (assets/resources/Menus/*.json).

The menus are laid out on a 1920x1080 reference canvas (the chrome's CanvasScaler scales it to the
window); y grows upwards from the bottom-left. Edit the layout here and run the script again:
    python3 tools/menus/make_menu_prefabs.py
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources", "Menus")

BG = "#0D1118"
CONDITION_PICTURES = ["Clear", "Rain", "Fog", "Thunderstorm", "Morning", "Noon", "Evening", "Night"]
PANEL = "#1A2230"
BAR = "#141A24F2"
DARK_BUTTON = "#2B3A52"
ACCENT = "#E08A1E"
LIGHT = "#F2F4F8"
MUTED = "#9AA7BA"
UNSEL = "#DBE0E6"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def node(name, comps, children=(), active=True):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(color, raycast=True):
    return {"type": "Image", "color": color, "raycastTarget": raycast}


def picture(sprite=None):
    # A picture of scripts/menu-pictures in its own colours, its shape kept.
    i = {"type": "Image", "color": "#FFFFFF", "raycastTarget": False, "preserveAspect": True}
    if sprite:
        i["sprite"] = sprite
    return i


def text(value, size=32, color=LIGHT, align="MiddleCenter", bold=False, key=None):
    comps = [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
              "fontStyle": "Bold" if bold else "Normal", "raycastTarget": False}]
    if key:
        comps.append({"type": "LocalizedText", "key": key})
    return comps


def label(name, value, r, **kw):
    return node(name, [r] + text(value, **kw))


def button(name, r, color, caption, key=None, caption_color=LIGHT, size=36, extra=()):
    return node(name, [r, image(color), {"type": "Button"}],
                [label("Label", caption, stretch(), size=size, color=caption_color, bold=True, key=key)] + list(extra))


def screen_root(name, controller, children, comps=()):
    # A top-level screen: its own canvas, disabled until the screen is shown.
    return node(name, [stretch(), {"type": "Canvas", "enabled": False}, image(BG)] + list(comps) + [controller],
                children)


def write_png(path, width, height, pixel, alpha=False):
    # A small picture of its own: `pixel(x, y)` gives the (r, g, b) of a pixel, y from the top, or
    # (r, g, b, a) with `alpha`.
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write(name, prefab):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(prefab, f, indent=1)
        f.write("\n")


# --- the chrome: bottom bar, credit bars, the yes/no box
def icon(what):
    # The credit bar's pictures (drawn below): a coin for credits, a gem, a star for the level.
    return {"type": "Image", "color": "#FFFFFF", "raycastTarget": False, "sprite": "Menus/" + what + "Icon"}


def star_points(cx, cy, outer, inner):
    return [(cx + (outer if k % 2 == 0 else inner) * math.sin(k * math.pi / 5),
             cy - (outer if k % 2 == 0 else inner) * math.cos(k * math.pi / 5)) for k in range(10)]


def in_polygon(x, y, pts):
    inside = False
    for i in range(len(pts)):
        (x0, y0), (x1, y1) = pts[i], pts[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def credit_icon(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 30:
        return (0, 0, 0, 0)
    if d > 26 or 17 < d < 20:
        return (176, 124, 20, 255)
    return (244, 197, 66, 255) if x + y < 70 else (226, 174, 44, 255)


def gem_icon(x, y):
    cx, top, girdle, bottom = 31.5, 10, 24, 56
    if y < top or y > bottom:
        return (0, 0, 0, 0)
    half = 28 * (1 - (girdle - y) / 40) if y < girdle else 28 * (bottom - y) / (bottom - girdle)
    if abs(x - cx) > half:
        return (0, 0, 0, 0)
    if y < girdle:
        return (170, 240, 250, 255) if x < cx else (110, 215, 235, 255)
    return (60, 180, 210, 255) if abs(x - cx) < half / 2 else (40, 150, 185, 255)


STAR = star_points(31.5, 34, 30, 13)


def level_icon(x, y):
    if not in_polygon(x + 0.5, y + 0.5, STAR):
        return (0, 0, 0, 0)
    return (150, 230, 120, 255) if y < 30 else (100, 195, 80, 255)


for what, draw in [("Credit", credit_icon), ("Gem", gem_icon), ("Level", level_icon)]:
    write_png(os.path.join(OUT, what + "Icon.png"), 64, 64, draw, alpha=True)



def credit_bar(name, r, vertical):
    rows = [("Credit", "#F4C542", "0"), ("Gem", "#4FD1E8", "0"), ("Level", "#8BE37A", "1")]
    kids = []
    for i, (what, colour, value) in enumerate(rows):
        if vertical:
            y = -30 - i * 80
            kids.append(node(what + "Icon", [rect((0, 1), None, (0, 1), (24, y), (50, 50)), icon(what)]))
            kids.append(label(what + "Text", value, rect((0, 1), None, (0, 1), (94, y + 6), (170, 62)), size=40,
                              align="MiddleLeft", bold=True))
        else:
            x = 24 + i * 250
            kids.append(node(what + "Icon", [rect((0, 0.5), None, (0, 0.5), (x, 0), (50, 50)), icon(what)]))
            kids.append(label(what + "Text", value, rect((0, 0.5), None, (0, 0.5), (x + 66, 0), (160, 70)),
                              size=40, align="MiddleLeft", bold=True))
    return node(name, [r, image(BAR)], kids, active=False)


chrome = node("UIManager", [
    stretch(),
    {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
    {"type": "UIManager",
     "creditBarVertical": "CreditBarVertical", "creditBarHorizontal": "CreditBarHorizontal",
     "bottomBar": "BottomBar", "nextB": "BottomBar/NextGroup/Next", "backB": "BottomBar/Back",
     "nextButtonSprites": ["Menus/Next", "Menus/Buy", "Menus/Get"], "bottomBarText": "BottomBar/Title",
     "nextButtonImage": "BottomBar/NextGroup/Next",
     "creditText": ["CreditBarHorizontal/CreditText", "CreditBarVertical/CreditText"],
     "gemText": ["CreditBarHorizontal/GemText", "CreditBarVertical/GemText"],
     "driverLevelText": ["CreditBarHorizontal/LevelText", "CreditBarVertical/LevelText"],
     "sel": ACCENT,
     "extitContainer": "ExitContainer", "exitcontainerText": "ExitContainer/Panel/Question",
     "exitYes": "ExitContainer/Panel/Yes", "exitNo": "ExitContainer/Panel/No"},
    {"type": "MenuController"},
], [
    node("Screens", [stretch()]),
    node("BottomBar", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 130)), image(BAR)], [
        label("Title", "", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (1000, 100)), size=52, bold=True),
        button("Back", rect((0, 0.5), None, (0, 0.5), (40, 0), (280, 90)), DARK_BUTTON, "BACK", key="VLM_Back"),
        node("NextGroup", [rect((1, 0.5), None, (1, 0.5), (-40, 0), (280, 90))], [
            button("Next", stretch(), ACCENT, "NEXT", key="VLM_Next"),
        ]),
    ], active=False),
    credit_bar("CreditBarHorizontal", rect((1, 1), None, (1, 1), (-40, -30), (770, 96)), False),
    credit_bar("CreditBarVertical", rect((1, 1), None, (1, 1), (-40, -30), (290, 270)), True),
    node("ExitContainer", [stretch(), image("#000000B0")], [
        node("Panel", [rect(size=(1000, 460)), image(PANEL)], [
            label("Question", "", rect((0.5, 1), None, (0.5, 1), (0, -50), (920, 200)), size=48, bold=True),
            button("Yes", rect((0.5, 0), None, (0.5, 0), (-230, 60), (360, 110)), ACCENT, "YES", key="VLM_Yes"),
            button("No", rect((0.5, 0), None, (0.5, 0), (230, 60), (360, 110)), DARK_BUTTON, "NO", key="VLM_No"),
        ]),
    ], active=False),
])
write("UIManager", chrome)

# --- the main menu
menu_buttons = [("CareerButton", "CAREER", "VLM_career"), ("DriveButton", "FREE DRIVE", "VLM_drive"),
                ("PermitButton", "PERMIT SHOP", "VLM_PermitShop"), ("SettingsButton", "SETTINGS", "VLM_settings"),
                ("CommunityButton", "COMMUNITY", "VLM_community")]
buttons = []
for i, (name, caption, key) in enumerate(menu_buttons):
    buttons.append(button(name, rect((0, 1), None, (0, 1), (0, -i * 135), (640, 112)), DARK_BUTTON, caption,
                          key=key, size=44, extra=[
                              node("Accent", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (14, 0)), image(ACCENT, False)])]))


def card(name, y, title, body, key):
    return node(name, [rect((1, 0.5), None, (1, 0.5), (-80, y), (860, 300)), image(PANEL)], [
        node("Viewport", [stretch(), {"type": "RectMask"}], [
            node("Content", [stretch()], [
                label("Title", title, rect((0, 1), (1, 1), (0.5, 1), (0, -30), (-60, 70)), size=44, bold=True,
                      color=ACCENT, align="MiddleLeft", key=key + "Title"),
                label("Body", body, rect((0, 0), (1, 1), (0.5, 0.5), (0, -40), (-60, -140)), size=32,
                      color=LIGHT, align="UpperLeft", key=key + "Body"),
            ]),
        ]),
    ])


main_menu = screen_root("MainMenu", {
    "type": "MainMenuScreenController",
    "VerticalScrollContent": ["Cards/NewsCard/Viewport/Content"],
    "HorizontalScrollContent": ["Cards/TipCard/Viewport/Content"],
    "menuButtons": ["Buttons/CareerButton", "Buttons/DriveButton", "Buttons/PermitButton", "",
                    "Buttons/SettingsButton", "Buttons/CommunityButton"],
}, [
    label("Header", "VELMORA", rect((0, 1), None, (0, 1), (80, -40), (900, 130)), size=110, bold=True,
          align="MiddleLeft"),
    label("Subtitle", "Train driving", rect((0, 1), None, (0, 1), (86, -165), (900, 60)), size=40,
          color=MUTED, align="MiddleLeft", key="VLM_Subtitle"),
    node("Buttons", [rect((0, 1), None, (0, 1), (80, -290), (640, 700))], buttons),
    node("Cards", [stretch()], [
        card("NewsCard", 120, "Drive the line", "Choose a locomotive, a route and the weather, then keep to the timetable.",
             "VLM_News"),
        card("TipCard", -220, "Earn permits", "Stops on time earn credits and gems; permits unlock trains and routes.",
             "VLM_Tip"),
    ]),
])
write("MainMenu", main_menu)


# --- the settings screen: gameplay, language and graphics pages side by side
def panel(name, x, width, title, controller, rows, key=None):
    return node(name, [rect((0, 0), None, (0, 0), (x, 165), (width, 640)), image(PANEL), controller],
                [label("Heading", title, rect((0, 1), (1, 1), (0.5, 1), (0, -20), (-40, 70)), size=42, bold=True,
                       color=ACCENT, align="MiddleLeft", key=key)] + rows)


def row_node(name, i, caption, children, key=None):
    return node(name, [rect((0, 1), (1, 1), (0.5, 1), (0, -110 - i * 130), (-40, 120))],
                [label("Caption", caption, rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 50)), size=32,
                       align="MiddleLeft", key=key)] + children)


def choice(name, i, caption, width, extra=(), key=None):
    # The caption is the third child of the button's parent.
    return node(name, [rect((0, 0), None, (0, 0), (i * (width + 16), 0), (width, 62))], [
        node("Frame", [stretch(-3), image("#00000000", False)]),
        node("Button", [stretch(), image(UNSEL), {"type": "Button"}]),
        label("Label", caption, stretch(), size=26, color="#000000", bold=True, key=key),
    ] + list(extra))


def toggle(path):
    # A switch: off, its knob at the left of the grey track; on, the green track with the knob at
    # the right laid over it.
    return node("Toggle", [rect((1, 0), None, (1, 0), (0, 0), (120, 62)), image("#3A4658"),
                           {"type": "Toggle", "graphic": path + "/Toggle/Checkmark"}],
                [node("Knob", [rect((0, 0.5), None, (0, 0.5), (6, 0), (50, 50)), image("#DBE0E6", False)]),
                 node("Checkmark", [stretch(), image("#4CD964", False)], [
                     node("Knob", [rect((1, 0.5), None, (1, 0.5), (-6, 0), (50, 50)), image("#FFFFFF", False)])])])


gameplay_rows = [
    row_node("Difficulty", 0, "Difficulty", [choice(n, i, n.upper(), 176, key="VLM_" + n)
                                             for i, n in enumerate(["Low", "Medium", "High"])], key="VLM_Difficulty"),
    row_node("Driving_Control", 1, "Realistic driving controls", [toggle("Gameplay/Driving_Control")],
             key="VLM_RealisticControls"),
    row_node("Rail_Traffic", 2, "Light rail traffic", [toggle("Gameplay/Rail_Traffic")], key="VLM_LightTraffic"),
    row_node("Speed_Unit", 3, "Speed in MPH (off: km/h)", [toggle("Gameplay/Speed_Unit")], key="VLM_SpeedUnit"),
]
gameplay = panel("Gameplay", 60, 620, "GAMEPLAY", {
    "type": "OptionsGamePlayScreenController",
    "GamePlay": [
        {"GamePlayToggle": [], "GamePlayButtons": ["Gameplay/Difficulty/" + n + "/Button" for n in ["Low", "Medium", "High"]]},
        {"GamePlayToggle": ["Gameplay/Driving_Control/Toggle"], "GamePlayButtons": []},
        {"GamePlayToggle": ["Gameplay/Rail_Traffic/Toggle"], "GamePlayButtons": []},
        {"GamePlayToggle": ["Gameplay/Speed_Unit/Toggle"], "GamePlayButtons": []},
    ]}, gameplay_rows, key="VLM_Gameplay")

qualities = ["Low", "Medium", "High"]
graphics_rows = [
    row_node("Quality", 0, "Quality", [choice(n, i, n.upper(), 160, extra=[
        node("Marker", [rect((0.5, 0), None, (0.5, 1), (0, -6), (60, 8)), image("#4CD964", False)], active=False)],
        key="VLM_" + n) for i, n in enumerate(qualities)], key="VLM_Quality"),
    row_node("Shadow", 1, "Shadows off", [toggle("Graphics/Shadow")], key="VLM_ShadowsOff"),
    label("RecommendedGraphics", "", rect((0, 1), (1, 1), (0.5, 1), (0, -380), (-40, 44)), size=21, color=MUTED,
          align="MiddleLeft"),
    label("RecommendedSetting", "", rect((0, 1), (1, 1), (0.5, 1), (0, -430), (-40, 44)), size=21, color=MUTED,
          align="MiddleLeft"),
]
graphics = panel("Graphics", 720, 560, "GRAPHICS", {
    "type": "OptionsGraphicScreenController",
    "graphics": [
        {"GraphicsToggle": [], "GraphicsButtons": ["Graphics/Quality/" + n + "/Button" for n in qualities]},
        {"GraphicsToggle": ["Graphics/Shadow/Toggle"], "GraphicsButtons": []},
    ],
    "Range": [0, 1536, 3072],
    "description": ["Low", "Medium", "High"],
    "Status": ["Graphics/Quality/" + n + "/Marker" for n in qualities],
    "recommendedGraphics": "Graphics/RecommendedGraphics",
    "recommendedSetting": "Graphics/RecommendedSetting"}, graphics_rows, key="VLM_Graphics")

languages = [("English", "English"), ("German", "Deutsch")]
language_rows = []
for i, (name, caption) in enumerate(languages):
    language_rows.append(node(name, [rect((0, 1), (1, 1), (0.5, 1), (0, -110 - i * 90), (-40, 74))], [
        node("Button", [stretch(), image(UNSEL), {"type": "Button"}]),
        label("permitButtonName", caption, stretch(), size=32, color="#000000", bold=True),
    ]))
language_rows.append(button("Confirm", rect((0.5, 0), None, (0.5, 0), (0, 30), (300, 90)), ACCENT, "CONFIRM",
                            key="VLM_Confirm"))
language = panel("Language", 1320, 540, "LANGUAGE", {
    "type": "OptionsLanguageScreenController",
    "Language": ["Language/" + n + "/Button" for n, _ in languages],
    "confirm": "Language/Confirm"}, language_rows, key="VLM_Language")

# The cloud-save page: a strip above the other pages.
cloud_buttons = [("SignIn", "SIGN IN"), ("Load", "LOAD"), ("Save", "SAVE"), ("Downloads", "DOWNLOADS")]
cloud_keys = {"SignIn": "VLM_SignIn", "Load": "VLM_Load", "Save": "VLM_Save", "Downloads": "VLM_Downloads"}
cloud = node("Cloud", [rect((0, 0), None, (0, 0), (60, 835), (1480, 170)), image(PANEL), {
    "type": "OptionsStoreScreenController",
    "signIn": "Cloud/SignIn", "loadGame": "Cloud/Load", "saveGame": "Cloud/Save", "downloads": "Cloud/Downloads",
    "downloadList": "DownloadList#DownloadList"}],
    [label("Heading", "CLOUD SAVE", rect((0, 0.5), None, (0, 0.5), (30, 0), (290, 130)), size=34, bold=True,
           color=ACCENT, align="MiddleLeft", key="VLM_CloudSave")] +
    [button(n, rect((0, 0.5), None, (0, 0.5), (330 + i * 285, 0), (270, 90)), DARK_BUTTON, caption, size=26,
            key=cloud_keys[n]) for i, (n, caption) in enumerate(cloud_buttons)])

# The download list behind the cloud page's Downloads button: a panel over the settings with one row
# per package not on the device, copied from the hidden row template.
download_row = node("SampleRow", [rect((0, 1), None, (0, 1), (0, 0), (1240, 110)), image(DARK_BUTTON, False)], [
    node("Thumbnail", [rect((0, 0.5), None, (0, 0.5), (14, 0), (130, 86)), image("#3A4658", False)]),
    label("Model_Name", "", rect((0, 1), None, (0, 1), (170, -8), (620, 50)), size=34, bold=True, align="MiddleLeft"),
    label("Category_Name", "", rect((0, 0), None, (0, 0), (170, 8), (300, 40)), size=26, color=MUTED, align="MiddleLeft"),
    label("Asset_Size", "", rect((0, 0), None, (0, 0), (480, 8), (200, 40)), size=26, color=MUTED, align="MiddleLeft"),
    label("Model_Status0", "FREE", rect((1, 0.5), None, (1, 0.5), (-30, 0), (200, 60)), size=34, bold=True,
          color="#4CD964", align="MiddleRight"),
    node("Status Symbol0", [rect((1, 0.5), None, (1, 0.5), (-240, 0), (40, 40)), image("#4CD964", False)],
         active=False),
    node("Progress Bar", [rect((1, 0.5), None, (1, 0.5), (-30, 0), (420, 80))], [
        node("Back", [rect((0, 0), (1, 0), (0.5, 0), (0, 6), (0, 18)), image("#3A4658", False)]),
        node("Progress", [rect((0, 0), (1, 0), (0.5, 0), (0, 6), (0, 18)),
                          {"type": "Image", "color": ACCENT, "raycastTarget": False, "fillAmount": 0}]),
        label("ProgressPercentage", "0%", rect((1, 1), None, (1, 1), (0, 0), (120, 44)), size=28, bold=True,
              align="MiddleRight"),
        label("value Size", "", rect((0, 1), None, (0, 1), (0, 0), (300, 44)), size=24, color=MUTED,
              align="MiddleLeft"),
    ], active=False),
], active=False)
download_list = node("DownloadList", [stretch(), image("#000000C0"), {
    "type": "DownloadList", "sampleButton": "DownloadList/Panel/SampleRow", "download": "DownloadList/Panel/Download",
    "buttonParent": "DownloadList/Panel/Rows", "downloadListParent": "DownloadList/Panel",
    "back": "DownloadList/Panel/Close"}], [
    node("Panel", [rect(pos=(0, 40), size=(1300, 860)), image(PANEL)], [
        label("Heading", "DOWNLOADS", rect((0.5, 1), None, (0.5, 1), (0, -20), (900, 80)), size=48, bold=True,
              color=ACCENT, key="VLM_Downloads"),
        node("Rows", [rect((0, 1), (1, 1), (0.5, 1), (0, -120), (-60, 560)),
                      {"type": "VerticalLayoutGroup", "spacing": 12, "childForceExpandHeight": False,
                       "childControlHeight": False, "childForceExpandWidth": False, "childControlWidth": False}]),
        download_row,
        button("Download", rect((0.5, 0), None, (0.5, 0), (0, 40), (460, 100)), ACCENT, "DOWNLOAD ALL", size=32,
               key="VLM_DownloadAll"),
        button("Close", rect((0, 0), None, (0, 0), (40, 40), (260, 100)), DARK_BUTTON, "CLOSE", size=36, key="VLM_Close"),
    ]),
], active=False)

settings = screen_root("Settings", {
    "type": "OptionsScreenController",
    "SubMenuScreens": ["Gameplay#OptionsGamePlayScreenController", "Cloud#OptionsStoreScreenController",
                       "Language#OptionsLanguageScreenController", "Graphics#OptionsGraphicScreenController"],
}, [gameplay, graphics, language, cloud, download_list])
write("Settings", settings)


# --- the screens later work fills: a title and Back
def placeholder(name, controller, slot, key, title):
    return screen_root(name, {"type": controller, "screenName": slot, "titleKey": key}, [
        label("Title", title, rect(size=(1400, 140), pos=(0, 80)), size=96, bold=True, key=key),
        label("Note", "Coming soon", rect(size=(1400, 80), pos=(-0, -40)), size=40, color=MUTED,
              key="VLM_ComingSoon"),
    ])


# --- the community screen: four large buttons; the coming-soon feed reader sits on it
community_buttons = [("Report", "REPORT AN ISSUE", "Mail the makers what went wrong", "#C0392B"),
                     ("Review", "REVIEW", "Rate the game on its store page", "#2E86C1"),
                     ("Tester", "BECOME A TESTER", "Join the test programme", "#7D3C98"),
                     ("LeaderBoard", "LEADERBOARDS", "Drivers' best scores", "#E08A1E")]
community_kids = [label("Heading", "COMMUNITY", rect((0.5, 1), None, (0.5, 1), (0, -70), (1200, 110)), size=80,
                        bold=True, key="VLM_community")]
for i, (n, caption, note, colour) in enumerate(community_buttons):
    x = -380 + (i % 2) * 760
    y = 60 - (i // 2) * 300  # the top row clear of the credit bar
    community_kids.append(node(n, [rect(pos=(x, y), size=(700, 260)), image(colour), {"type": "Button"}], [
        label("Label", caption, rect((0, 0.5), (1, 1), (0.5, 0.5), (0, 0), (-40, 0)), size=40, bold=True,
              key="VLM_" + n),
        label("Note", note, rect((0, 0), (1, 0.5), (0.5, 0.5), (0, 0), (-40, 0)), size=30, color="#F2F4F8CC",
              key="VLM_" + n + "Note"),
    ]))
community = screen_root("Community", {
    "type": "CommunityScreenController",
    "SupportButtonButtons": ["Report", "Review", "Tester", "LeaderBoard"]},
    community_kids, comps=[{"type": "ComingSoonFeature", "game_id": 0}])
write("Community", community)


# --- the free-drive screen: a tab column and seven pages (the route and condition pages each serve
# two); summary cards along the top, a grid of cards below them
LOCKED = "#C0392B"
DOWNLOAD = "#3B82F6"
tab_names = [("TrainTab", "LOCOMOTIVE"), ("CoachTab", "COACHES"), ("FromTab", "START"), ("ToTab", "DESTINATION"),
             ("WeatherTab", "WEATHER"), ("TimeTab", "TIME"), ("ConfirmTab", "CONFIRM")]


def tab_y(k):
    return 400 - k * 112


tabs = node("Tabs", [stretch()], [
    node("Highlight", [rect(pos=(-743, tab_y(0)), size=(300, 100)), image(ACCENT, False)]),
] + [button(name, rect(pos=(-743, tab_y(k)), size=(270, 86)), UNSEL, caption, caption_color="#000000", size=24,
            key="VLM_" + name) for k, (name, caption) in enumerate(tab_names)])


def top_left(x, y, w, h):
    return rect((0, 1), None, (0, 1), (x, y), (w, h))


def pair_card(name, x, width=340, active=True, plus=False):
    # A summary card: picture, name, a lock, a bar under the card being chosen, plus and minus signs.
    return node(name, [top_left(x, -40, width, 150), image(PANEL)], [
        node("Selection", [rect((0, 0), (1, 0), (0.5, 1), (0, -4), (0, 10)), image(ACCENT, False)], active=False),
        node("Picture", [rect((0, 0.5), None, (0, 0.5), (16, 0), (110, 110)), image(MUTED, False)]),
        label("Name", "-----", rect((0, 0.5), (1, 0.5), (0, 0.5), (136, 0), (-148, 120)), size=24, bold=True,
              align="MiddleLeft"),
        node("Lock", [rect((1, 1), None, (1, 1), (-8, -8), (40, 40)), image(LOCKED, False)], active=False),
        button("Plus", rect((1, 0), None, (1, 0), (-8, 8), (56, 56)), ACCENT, "+", size=40) if plus else
        node("Plus", [rect((1, 0), None, (1, 0), (-8, 8), (56, 56))], active=False),
        node("Minus", [rect((0, 0), None, (0, 0), (8, 8), (56, 56)), image(DARK_BUTTON), {"type": "Button"}],
             [label("Label", "-", stretch(), size=40, bold=True)], active=False),
    ], active=active)


def pair_fields(path):
    return {"root": path, "selectionBG": path + "/Selection", "plusSign": path + "/Plus",
            "CountryImage": path + "/Picture", "cityName": path + "/Name", "lockedIcon": path + "/Lock",
            "btn": "", "minus": path + "/Minus", "_lock": "Menus/Lock", "_download": "Menus/Download"}


def grid(name, y, cell, height=700):
    return node(name, [top_left(400, y, 1480, height),
                       {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": [24, 24],
                        "constraint": "FixedColumnCount", "constraintCount": 4}])


def train_card(page):
    at = page + "/Sample/"
    kids = [
        node("Icon", [rect((0.5, 1), None, (0.5, 1), (0, -16), (300, 190)), image(MUTED, False)]),
        node("Status", [rect((1, 1), None, (1, 1), (-12, -12), (44, 44)), image("#4CD964", False)]),
        label("Name", "", rect((0, 1), (1, 1), (0.5, 1), (0, -214), (-16, 48)), size=26, color="#000000", bold=True),
        label("Speed", "", rect((0, 1), (1, 1), (0.5, 1), (0, -258), (-24, 40)), size=26, color="#000000"),
        # The weight beside its caption and unit.
        label("WeightCaption", "Weight (t)", rect((0, 1), (0.5, 1), (0.5, 1), (-6, -296), (-24, 40)), size=26,
              color="#000000", align="MiddleRight", key="VLM_WeightTonnes"),
        label("Weight", "", rect((0.5, 1), (1, 1), (0.5, 1), (6, -296), (-24, 40)), size=26, color="#000000",
              bold=True, align="MiddleLeft"),
        node("Motive0", [rect((0, 0), None, (0, 0), (16, 14), (40, 28)), picture("Menus/MotivePower")]),
        node("Motive1", [rect((0, 0), None, (0, 0), (64, 14), (40, 28)), picture("Menus/MotivePower")]),
        node("JobPassenger", [rect((1, 0), None, (1, 0), (-16, 14), (60, 28)), picture("Menus/JobPassenger")]),
        node("JobGoods", [rect((1, 0), None, (1, 0), (-16, 14), (60, 28)), picture("Menus/JobGoods")]),
        node("JobOther", [rect((1, 0), None, (1, 0), (-16, 14), (60, 28)), picture("Menus/JobOther")]),
    ]
    return node("Sample", [rect(size=(340, 380)), image(UNSEL), {"type": "Button"},
                           {"type": "DriveTrainCard", "trainIcon": at + "Icon", "statusImage": at + "Status",
                            "MotivePower": [at + "Motive0", at + "Motive1"],
                            "JobType": [at + "JobPassenger", at + "JobGoods", at + "JobOther"],
                            "train": page + "/Sample", "trainName": at + "Name", "speed": at + "Speed",
                            "weight": at + "Weight",
                            "driverPayLoad": ""}], kids, active=False)


def station_card():
    return node("Sample", [rect(size=(340, 190)), image(UNSEL), {"type": "Button"},
                           {"type": "DriveRouteCard", "station": "Route/Sample", "stationName": "Route/Sample/Name",
                            "country": "Route/Sample/Picture",
                            "Stop": ""}], [
        node("Picture", [rect((0.5, 1), None, (0.5, 1), (0, -12), (316, 112)), image(MUTED, False)]),
        label("Name", "", rect((0, 0), (1, 0), (0.5, 0), (0, 14), (-20, 48)), size=30, color="#000000", bold=True),
    ], active=False)


STATUS = ["Menus/StatusBuy", "Menus/StatusDownload", "Menus/StatusReady"]
train_page = node("Train", [stretch(), {"type": "DriveTrainController", "engineCard": pair_fields("Train/Summary"),
                                        "statusSymbol": STATUS, "gridContent": "Train/Grid",
                                        "sampleCard": "Train/Sample#DriveTrainCard"}],
                  [pair_card("Summary", 400), grid("Grid", -220, (340, 380)), train_card("Train")], active=False)

dropdown = node("Dropdown", [rect((1, 0.5), None, (1, 0.5), (-16, 0), (300, 90)), image(UNSEL),
                             {"type": "Dropdown", "captionText": "Coach/PayloadSummary/Dropdown/Caption"}],
                [label("Caption", "Empty", stretch(8), size=28, color="#000000", bold=True)])
payload_card = pair_card("PayloadSummary", 780, width=700, active=False)
payload_card["children"].append(dropdown)
coach_page = node("Coach", [stretch(), {"type": "DriveCoachController", "dropdown": "Coach/PayloadSummary/Dropdown",
                                        "coach": pair_fields("Coach/CoachSummary"),
                                        "payload": pair_fields("Coach/PayloadSummary"),
                                        "statusSymbol": STATUS, "gridContent": "Coach/Grid",
                                        "sampleCard": "Coach/Sample#DriveTrainCard", "emptyPayload": "Menus/EmptyPayload"}],
                  [pair_card("CoachSummary", 400), payload_card, grid("Grid", -220, (340, 380)), train_card("Coach")],
                  active=False)


def trip_toggle(name, x, caption):
    return node(name, [top_left(x, -210, 300, 64), image("#3A4658"),
                       {"type": "Toggle", "graphic": "Route/TripTypes/" + name + "/Checkmark", "group": "Route/TripTypes"}], [
        node("Checkmark", [rect((0, 0.5), None, (0, 0.5), (10, 0), (44, 44)), image("#4CD964", False)]),
        label("Label", caption, rect((0, 0), (1, 1), (0.5, 0.5), (30, 0), (-60, 0)), size=24, bold=True),
    ])


trip_types = node("TripTypes", [stretch(), {"type": "ToggleGroup"}], [
    trip_toggle("Single", 400, "SINGLE"), trip_toggle("Round", 720, "ROUND TRIP"),
    trip_toggle("Multi", 1040, "MULTI-STOP"),
    button("RoundCover", top_left(720, -210, 300, 64), "#202838", "ROUND TRIP: LOCKED", size=22, caption_color=MUTED),
    button("MultiCover", top_left(1040, -210, 300, 64), "#202838", "MULTI-STOP: LOCKED", size=22, caption_color=MUTED),
], active=False)
route_page = node("Route", [stretch(), {
    "type": "DriveRouteController", "originText": "Route/OriginText", "toggleGroup": "Route/TripTypes",
    "toggles": ["Route/TripTypes/Single", "Route/TripTypes/Round", "Route/TripTypes/Multi"],
    "togg": ["", "Route/TripTypes/RoundCover", "Route/TripTypes/MultiCover"], "countryImages": ["Menus/StationLocked"],
    "fromGridContent": "Route/Grid", "sampleStationCard": "Route/Sample#DriveRouteCard",
    "originCard": pair_fields("Route/Origin"),
    "destinationCard": [pair_fields("Route/Destination%d" % k) for k in range(4)]}], [
    pair_card("Origin", 400, width=280),
] + [pair_card("Destination%d" % k, 700 + 300 * k, width=280, active=k == 0, plus=k > 0) for k in range(4)] + [
    label("OriginText", "Choose the station to start from", top_left(400, -210, 1100, 64), size=34, color=MUTED,
          align="MiddleLeft"),
    trip_types, grid("Grid", -300, (340, 190), height=620), station_card(),
], active=False)


# The weather and start-time pages: six weather cards (index = the Weather code they give), six
# time cards, the hour slider.
weathers = [("Clear", "Clear", "#F4D03F"), ("Overcast", "overCast", "#95A5A6"), ("Rain", "Rain", "#5DADE2"),
            ("Thunderstorm", "Thunderstorm", "#7D3C98"), ("Fog", "Fog", "#C8D0D4"), ("Snow", "Snow", "#FDFEFE")]
times = [("Morning", "Morning", 311, "#F5B041"), ("Noon", "Noon", 312, "#F9E79F"),
         ("Evening", "Evening", 313, "#E67E22"), ("Night", "NightDrive", 314, "#34495E"),
         ("Early Morning", "EarlyMorning", 0, "#FAD7A0"), ("Afternoon", "AfterNoon", 0, "#F8C471")]


def condition_card(group, name, kind, colour, permit=0):
    at = "Condition/%s/Grid/%s/" % (group, name)
    fields = {"type": "DriveWeatherCard", "fields": {"type": kind, "Bg": at[:-1], "icon": at + "Icon",
                                                     "lockImage": at + "Lock", "button": at[:-1],
                                                     "cardName": at + "Name", "permitId": permit}}
    return node(name, [rect(size=(230, 200)), image(UNSEL), {"type": "Button"}, fields], [
        # Its picture (drawn below); the colour stands in until the picture is there.
        node("Icon", [rect((0.5, 1), None, (0.5, 1), (0, -14), (200, 120)),
                      dict(image("#FFFFFF" if name in CONDITION_PICTURES else colour, False),
                           sprite="Menus/Conditions/" + name)]),
        label("Name", name, rect((0, 0), (1, 0), (0.5, 0), (0, 10), (-12, 48)), size=22, color="#000000", bold=True),
        node("Lock", [rect((1, 1), None, (1, 1), (-8, -8), (40, 40)), image(LOCKED, False)], active=False),
    ])


def card_row(name, y, cards):
    return node(name, [stretch()], [
        node("Grid", [top_left(400, y, 1480, 200),
                      {"type": "GridLayoutGroup", "cellSize": [230, 200], "spacing": [16, 16],
                       "constraint": "FixedColumnCount", "constraintCount": 6}], cards)])


condition_page = node("Condition", [stretch(), {
    "type": "DriveConditionController",
    "weather": ["Condition/Weathers/Grid/%s#DriveWeatherCard" % n for n, _, _ in weathers],
    "time": ["Condition/Times/Grid/%s#DriveWeatherCard" % n for n, _, _, _ in times],
    "timeSlider": "Condition/Times/Selector/Slider", "minTimeValue": "Condition/Times/Selector/Min",
    "maxTimeValue": "Condition/Times/Selector/Max", "weatherObject": "Condition/Weathers",
    "timeObject": "Condition/Times", "timeSelector": "Condition/Times/Selector",
    "timeCard": pair_fields("Condition/TimeSummary"), "weatherCard": pair_fields("Condition/WeatherSummary")}], [
    pair_card("WeatherSummary", 400), pair_card("TimeSummary", 780),
    card_row("Weathers", -230, [condition_card("Weathers", n, k, c) for n, k, c in weathers]),
    node("Times", [stretch()], [
        node("Grid", [top_left(400, -470, 1480, 200),
                      {"type": "GridLayoutGroup", "cellSize": [230, 200], "spacing": [16, 16],
                       "constraint": "FixedColumnCount", "constraintCount": 6}],
             [condition_card("Times", n, k, c, p) for n, k, p, c in times]),
        node("Selector", [stretch()], [
            label("Min", "", top_left(400, -720, 150, 70), size=34, bold=True),
            node("Slider", [top_left(570, -720, 900, 70), image("#2B3A52"),
                            {"type": "Slider", "minValue": 7, "maxValue": 10, "value": 8}]),
            label("Max", "", top_left(1490, -720, 150, 70), size=34, bold=True),
        ]),
    ]),
], active=False)


# The confirmation page: summary cards, the formation row with the coach count and the heading
# options, the stop rows with their timetable, and Begin.
def top_card(k, x, y):
    at = "Confirmation/Summary/Card%d" % k
    if k == 8:
        # The train's weight: its picture, and its caption and unit over the number.
        return node("Card%d" % k, [top_left(x, y, 280, 96), image(PANEL)], [
            node("Icon", [rect((0, 0.5), None, (0, 0.5), (10, 0), (64, 64)), picture("Menus/Weight")]),
            label("Caption", "Weight (t)", rect((0, 1), (1, 1), (0, 1), (84, -8), (-90, 36)), size=18, color=MUTED,
                  align="MiddleLeft", key="VLM_WeightTonnes"),
            label("Value", "", rect((0, 0), (1, 0), (0, 0), (84, 8), (-90, 44)), size=24, bold=True,
                  align="MiddleLeft"),
        ]), {"root": at, "icon": at + "/Icon", "value": at + "/Value"}
    return node("Card%d" % k, [top_left(x, y, 280, 96), image(PANEL)], [
        node("Icon", [rect((0, 0.5), None, (0, 0.5), (10, 0), (64, 64)), image(MUTED, False)]),
        label("Value", "", rect((0, 0.5), (1, 0.5), (0, 0.5), (84, 0), (-90, 90)), size=20, bold=True,
              align="MiddleLeft"),
    ]), {"root": at, "icon": at + "/Icon", "value": at + "/Value"}


summary = [top_card(k, 400 + 292 * (k % 4), -24 - 106 * (k // 4)) for k in range(9)]


def heading_card(name, x, caption, permit):
    at = "Confirmation/" + name
    return node(name, [top_left(x, -452, 340, 70), image("#3A4658")], [
        node("Toggle", [rect((0, 0.5), None, (0, 0.5), (10, 0), (50, 50)), image("#1A2230"),
                        {"type": "Toggle", "isOn": False, "graphic": at + "/Toggle/Checkmark"}],
             [node("Checkmark", [stretch(6), image("#4CD964", False)])]),
        label("Label", caption, rect((0, 0), (1, 1), (0.5, 0.5), (36, 0), (-80, 0)), size=24, bold=True),
        button("Cover", stretch(), "#20283899", "", size=20),
    ]), {"root": at, "toggle": at + "/Toggle", "permitid": permit, "button": at + "/Cover"}


single, single_fields = heading_card("EngineOnly", 400, "ENGINE ONLY", 214)
double, double_fields = heading_card("DoubleEngine", 760, "DOUBLE ENGINE", 215)


def side_view(name, width):
    at = "Confirmation/" + name
    return node(name, [rect(size=(width, 56)), {"type": "DriveRouteCard", "station": "", "stationName": "",
                                                "country": at + "/Picture", "Stop": ""}],
                [node("Picture", [stretch(2), image(MUTED, False)])], active=False)


stop_row = node("StopSample", [rect(size=(1150, 54)), image(PANEL),
                               {"type": "DriverConformationCard", "stationName": "Confirmation/StopSample/Name",
                                "Info": "Confirmation/StopSample/Info", "selection": "Confirmation/StopSample/Tick",
                                "arrivalTime": "Confirmation/StopSample/Arrival",
                                "depatureTime": "Confirmation/StopSample/Departure"}], [
    label("Name", "", rect((0, 0.5), None, (0, 0.5), (20, 0), (420, 50)), size=28, bold=True, align="MiddleLeft"),
    label("Info", "", rect((0, 0.5), None, (0, 0.5), (450, 0), (220, 50)), size=24, color=MUTED, align="MiddleLeft"),
    node("Tick", [rect((0, 0.5), None, (0, 0.5), (470, 0), (44, 44)), image("#3A4658"),
                  {"type": "Toggle", "isOn": True, "graphic": "Confirmation/StopSample/Tick/Checkmark"}],
         [node("Checkmark", [stretch(6), image("#4CD964", False)])]),
    label("Arrival", "---", rect((0, 0.5), None, (0, 0.5), (720, 0), (180, 50)), size=28),
    label("Departure", "---", rect((0, 0.5), None, (0, 0.5), (930, 0), (180, 50)), size=28),
], active=False)

confirmation_page = node("Confirmation", [stretch(), {
    "type": "DriveConfirmationController", "topPanelCards": [f for _, f in summary],
    "stopGridContent": "Confirmation/Stops", "sampleStopCard": "Confirmation/StopSample#DriverConformationCard",
    "begin": {"play": "Confirmation/Begin"}, "FormationLayout": "Confirmation/Formation",
    "CoachFormationSample": "Confirmation/CoachSide#DriveRouteCard",
    "EngineFormationSample": "Confirmation/EngineSide#DriveRouteCard",
    "No_of_Coach": "Confirmation/CoachCount/Count", "minus": "Confirmation/CoachCount/Minus",
    "plus": "Confirmation/CoachCount/Plus", "coachCountGO": "Confirmation/CoachCount",
    "doubleHeading": double_fields, "singleHeading": single_fields}], [
    node("Summary", [stretch()], [n for n, _ in summary]),
    node("Formation", [top_left(400, -360, 1000, 70), image("#141A24"),
                       {"type": "HorizontalLayoutGroup", "spacing": 6, "childForceExpandWidth": False,
                        "childControlWidth": False}]),
    node("CoachCount", [top_left(1420, -360, 300, 70)], [
        button("Minus", rect((0, 0.5), None, (0, 0.5), (0, 0), (80, 70)), DARK_BUTTON, "-", size=40),
        label("Count", "4", rect(size=(120, 70)), size=40, bold=True),
        button("Plus", rect((1, 0.5), None, (1, 0.5), (0, 0), (80, 70)), DARK_BUTTON, "+", size=40),
        # what the number counts
        label("Caption", "COACHES", rect((1, 0.5), None, (0, 0.5), (20, 0), (180, 70)), size=26, color=MUTED,
              bold=True, align="MiddleLeft", key="VLM_CoachTab"),
    ]),
    single, double,
    node("Stops", [top_left(400, -540, 1150, 400),
                   {"type": "VerticalLayoutGroup", "spacing": 6, "childForceExpandHeight": False,
                    "childControlHeight": False}]),
    button("Begin", top_left(1600, -840, 280, 90), ACCENT, "BEGIN", key="VLM_Begin"),
    side_view("EngineSide", 170), side_view("CoachSide", 130), stop_row,
], active=False)

drive = screen_root("Drive", {
    "type": "DriveScreenController", "bgSlider": "Tabs/Highlight",
    "DriveCategoryButtons": ["Tabs/" + n for n, _ in tab_names],
    "SubMenuScreens": ["Train#DriveTrainController", "Coach#DriveCoachController", "Route#DriveRouteController",
                       "Route#DriveRouteController", "Condition#DriveConditionController",
                       "Condition#DriveConditionController", "Confirmation#DriveConfirmationController"],
}, [tabs, train_page, coach_page, route_page, condition_page, confirmation_page])
write("Drive", drive)


# --- the career screen: the side panel with its three tabs, the map and confirmation pages side by
# side in one sliding container (the confirmation page sits at x + 1920), and the profile page.
RED = "#C0392B"
STATIONS = ["Aldenbrück", "Kirchwald", "Hohenfeld", "Maranne", "Belcourt", "Vilvaux", "Ostermeer"]
DOT_TOP, DOT_STEP, DOT_X = 420, 128, 1180


def career_tab(name, k, caption):
    return node(name + "Holder", [rect((0, 1), None, (0, 1), (20, -40 - k * 120), (300, 100))], [
        button(name, stretch(), UNSEL, caption, caption_color="#000000", size=28, key="VLM_" + name)])


side_panel = node("SidePanel", [rect((0, 0.5), None, (0, 0.5), (0, 0), (340, 420)), image(PANEL)], [
    career_tab("MapTab", 0, "MAP"), career_tab("ProfileTab", 1, "PROFILE"), career_tab("ShopTab", 2, "PERMITS"),
])


def scenario_button():
    at = "MapContainer/Slide/Map/Sample/"
    return node("Sample", [rect(size=(640, 150)), image("#808080"), {"type": "Button"},
                           {"type": "CareerButton", "simulationB": at[:-1], "trainIcon": at + "Train",
                            "coachIcon": at + "CoachHolder/Coach", "station": at + "Stations",
                            "distance": at + "Distance", "levelNumber": at + "Level"}], [
        label("LevelCaption", "LEVEL", rect((0, 1), None, (0, 1), (16, -10), (110, 34)), size=22, color="#000000"),
        label("Level", "", rect((0, 1), None, (0, 1), (16, -44), (110, 80)), size=56, color="#000000", bold=True),
        node("Train", [rect((0, 0.5), None, (0, 0.5), (140, 14), (150, 86)), image(MUTED, False)]),
        node("CoachHolder", [rect((0, 0.5), None, (0, 0.5), (300, 14), (110, 86))], [
            node("Coach", [stretch(), image(MUTED, False)])], active=False),
        label("Stations", "", rect((0, 0), (1, 0), (0, 0), (140, 8), (-150, 40)), size=24, color="#000000",
              bold=True, align="MiddleLeft"),
        label("Distance", "", rect((1, 1), None, (1, 1), (-14, -12), (190, 40)), size=26, color="#000000",
              bold=True, align="MiddleRight"),
    ], active=False)


def map_dot(k):
    y = DOT_TOP - k * DOT_STEP
    at = "MapContainer/Slide/Map/Dots/Dot%d/" % k
    kids = [
        node("Track", [rect((0.5, 0.5), None, (0.5, 1), (0, 0), (10, DOT_STEP)), image("#3A4658", False)])
        if k + 1 < len(STATIONS) else node("Track", [rect(size=(1, 1))], active=False),
        node("Line", [rect((0.5, 0.5), None, (0.5, 1), (0, 0), (10, DOT_STEP)),
                      {"type": "Image", "color": RED, "raycastTarget": False, "fillMethod": "Vertical",
                       "fillOrigin": 1, "fillAmount": 0}]) if k + 1 < len(STATIONS)
        else node("Line", [rect(size=(1, 1)), {"type": "Image", "color": RED, "raycastTarget": False,
                                                "fillAmount": 0}], active=False),
        node("Ring", [rect(size=(58, 58)), image("#F2F4F8", False)], active=False),
        node("Dot", [rect(size=(40, 40)), image("#000000", False)]),
        label("Station", STATIONS[k], rect((0, 0.5), None, (0, 0.5), (60, 0), (360, 50)), size=28, color=MUTED,
              align="MiddleLeft"),
        # The start's and the end's tag, over the station's name on the map's side of the dot.
        node("NameTag", [rect((0, 0.5), None, (0, 0.5), (60, 0), (360, 56)), image(ACCENT, False)], [
            label("Name", STATIONS[k].upper(), stretch(), size=28, bold=True)], active=False),
    ]
    return node("Dot%d" % k, [rect((0, 0.5), None, (0.5, 0.5), (DOT_X, y), (58, 58))], kids), {
        "NameTag": at + "NameTag", "dot": at + "Dot", "ring": at + "Ring", "line": [at + "Line"]}


dots = [map_dot(k) for k in range(len(STATIONS))]
map_page = node("Map", [stretch(), {
    "type": "CareerMapScreenController", "Container": "MapContainer/Slide",
    "mapPositions": [f for _, f in dots], "sampleScenarioButton": "MapContainer/Slide/Map/Sample#CareerButton",
    "scenarioParent": "MapContainer/Slide/Map/Scenarios",
    "careerNextButtonData": {"play": "", "status": ""}}], [
    label("Heading", "SCENARIOS", top_left(380, -40, 640, 60), size=40, bold=True, align="MiddleLeft"),
    node("Scenarios", [top_left(380, -110, 640, 820),
                       {"type": "VerticalLayoutGroup", "spacing": 18, "childForceExpandHeight": False,
                        "childControlHeight": False}]),
    node("MapPanel", [top_left(1060, -40, 820, 900), image(PANEL)]),
    node("Dots", [stretch()], [n for n, _ in dots]),
    scenario_button(),
])

objective_card = node("ObjectiveSample", [rect(size=(620, 130)), image(PANEL),
                                          {"type": "ObjectiveClass",
                                           "status": "MapContainer/Slide/Confirmation/ObjectiveSample/Status",
                                           "icon": "MapContainer/Slide/Confirmation/ObjectiveSample/Icon",
                                           "objectiveName": "MapContainer/Slide/Confirmation/ObjectiveSample/Name",
                                           "objectiveDescription":
                                               "MapContainer/Slide/Confirmation/ObjectiveSample/Description"}], [
    node("Icon", [rect((0, 0.5), None, (0, 0.5), (14, 0), (84, 84)), image(MUTED, False)]),
    label("Name", "", rect((0, 1), (1, 1), (0, 1), (112, -10), (-124, 40)), size=26, bold=True, align="MiddleLeft"),
    label("Description", "", rect((0, 0), (1, 0), (0, 0), (112, 8), (-124, 72)), size=24, color=MUTED,
          align="UpperLeft"),
    node("Status", [rect((1, 1), None, (1, 1), (-10, -10), (40, 40)), image("#4CD964", False)], active=False),
], active=False)


def career_top_card(k, x, y):
    at = "MapContainer/Slide/Confirmation/Summary/Card%d" % k
    return node("Card%d" % k, [top_left(x, y, 360, 96), image(PANEL)], [
        node("Icon", [rect((0, 0.5), None, (0, 0.5), (10, 0), (64, 64)), image(MUTED, False)]),
        label("Value", "", rect((0, 0.5), (1, 0.5), (0, 0.5), (84, 0), (-90, 90)), size=22, bold=True,
              align="MiddleLeft"),
    ]), {"root": at, "icon": at + "/Icon", "value": at + "/Value"}


career_summary = [career_top_card(k, 40 + 372 * (k % 4), -24 - 106 * (k // 4)) for k in range(8)]
at = "MapContainer/Slide/Confirmation/"
career_stop_row = node("StopSample", [rect(size=(1060, 54)), image(PANEL),
                                      {"type": "DriverConformationCard", "stationName": at + "StopSample/Name",
                                       "Info": at + "StopSample/Info", "selection": at + "StopSample/Tick",
                                       "arrivalTime": at + "StopSample/Arrival",
                                       "depatureTime": at + "StopSample/Departure"}], [
    label("Name", "", rect((0, 0.5), None, (0, 0.5), (20, 0), (380, 50)), size=28, bold=True, align="MiddleLeft"),
    label("Info", "", rect((0, 0.5), None, (0, 0.5), (410, 0), (200, 50)), size=24, color=MUTED, align="MiddleLeft"),
    node("Tick", [rect((0, 0.5), None, (0, 0.5), (420, 0), (44, 44)), image("#3A4658"),
                  {"type": "Toggle", "isOn": True, "graphic": at + "StopSample/Tick/Checkmark"}],
         [node("Checkmark", [stretch(6), image("#4CD964", False)])]),
    label("Arrival", "---", rect((0, 0.5), None, (0, 0.5), (640, 0), (180, 50)), size=28),
    label("Departure", "---", rect((0, 0.5), None, (0, 0.5), (850, 0), (180, 50)), size=28),
], active=False)
career_confirmation = node("Confirmation", [rect((0, 0), (1, 1), (0.5, 0.5), (1920, 0), (0, 0)), {
    "type": "CareerConfirmationScreenController", "Container": "MapContainer/Slide",
    "ObjectiveLayout": at + "Objectives", "ObjectiveSample": at + "ObjectiveSample#ObjectiveClass",
    "stopGridContent": at + "Stops", "sampleStopCard": at + "StopSample#DriverConformationCard",
    "begin": {"play": at + "Begin", "status": at + "Begin/Label"},
    "topPanelCards": [f for _, f in career_summary]}], [
    node("Summary", [stretch()], [n for n, _ in career_summary]),
    label("StopsHeading", "STOPS", top_left(40, -250, 400, 50), size=34, bold=True, align="MiddleLeft"),
    node("Stops", [top_left(40, -310, 1060, 560),
                   {"type": "VerticalLayoutGroup", "spacing": 6, "childForceExpandHeight": False,
                    "childControlHeight": False}]),
    label("ObjectivesHeading", "OBJECTIVES", top_left(1200, -330, 620, 50), size=34, bold=True, align="MiddleLeft"),
    node("Objectives", [top_left(1200, -390, 620, 440),
                        {"type": "VerticalLayoutGroup", "spacing": 12, "childForceExpandHeight": False,
                         "childControlHeight": False}]),
    node("Begin", [top_left(1300, -830, 520, 100), image(ACCENT), {"type": "Button"}],
         [label("Label", "BEGIN", stretch(), size=34, bold=True)]),
    career_stop_row, objective_card,
], active=False)

# The driver profile page: the driver card (level, name, designation, experience bar, language
# picture), twelve statistic rows in two columns (a row with a leaderboard opens the list, marked by
# its accent strip) and the game-services buttons in a column at the right.
DESIGNATIONS = ["Trainee", "Junior Driver", "Driver", "Senior Driver", "Chief Driver", "Master Driver",
                "Legend of the Line"]
# Caption and leaderboard id of each row, by position (the leaderboard ids of the game services).
PROFILE_ROWS = [("Scenarios completed", "CgkIvlmr0SimulComp"), ("Permits collected", "CgkIvlmr0PermitCmp"),
                ("Distance driven", "CgkIvlmr0MilesDrvn"), ("Current streak", ""),
                ("Longest streak", "CgkIvlmr0LongStrks"), ("Time spent", "CgkIvlmr0TotalTime"),
                ("Top speed", ""), ("Stations stopped", ""), ("Flawless trips", ""), ("Favourite city", ""),
                ("Favourite train", ""), ("Favourite permit", "")]
PROFILE_BUTTONS = [("SignIn", "SIGN IN"), ("LeaderBoard", "LEADERBOARDS"), ("Load", "LOAD"), ("Save", "SAVE")]


def profile_row(k, caption, board):
    name = "Row%d" % k
    kids = [label("Caption", caption.upper(), rect((0, 0.5), None, (0, 0.5), (30, 0), (330, 70)), size=26,
                  color=MUTED, align="MiddleLeft", bold=True),
            label("Value", "-", rect((1, 0.5), None, (1, 0.5), (-20, 0), (210, 70)), size=32, bold=True,
                  align="MiddleRight")]
    if board:
        kids.insert(0, node("Board", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (10, 0)), image(ACCENT, False)]))
    return node(name, [top_left(20 + 570 * (k // 6), -20 - 100 * (k % 6), 550, 88), image("#222C3D"),
                       {"type": "Button"}], kids), {
        "leaderBoardButton": "Profile/ProfileStats/" + name, "leaderBoardId": board,
        "Value": "Profile/ProfileStats/" + name + "/Value", "leaderBoardCategory": k}


profile_rows = [profile_row(k, c, b) for k, (c, b) in enumerate(PROFILE_ROWS)]
profile_page = node("Profile", [stretch(), {
    "type": "CareerProfileScreenController",
    "careerProfileData": {"languageImage": ["Menus/LanguageEnglish", "Menus/LanguageGerman"],
                          "Designation": DESIGNATIONS, "baseValue": 200},
    "googlePlayOption": [{"googlePlayButton": "Profile/ProfileServices/" + n, "googlePlayOptionEnum": n}
                         for n, _ in PROFILE_BUTTONS],
    "driverLevel": "Profile/DriverCard/Badge/Level", "driverName": "Profile/DriverCard/Name",
    "driverCategory": "Profile/DriverCard/Designation", "driverXp": "Profile/DriverCard/Xp",
    "language": "Profile/DriverCard/Language", "progress": "Profile/DriverCard/Bar/Fill",
    "LeaderBoard": [f for _, f in profile_rows]}], [
    node("DriverCard", [top_left(380, -40, 1160, 230), image(PANEL)], [
        node("Badge", [rect((0, 1), None, (0, 1), (24, -25), (180, 180)), image(ACCENT, False)], [
            label("Caption", "LEVEL", rect((0.5, 1), None, (0.5, 1), (0, -10), (170, 40)), size=26, bold=True),
            label("Level", "1", rect((0.5, 0), None, (0.5, 0), (0, 14), (170, 110)), size=86, bold=True),
        ]),
        label("Name", "", rect((0, 1), None, (0, 1), (236, -22), (720, 70)), size=52, bold=True, align="MiddleLeft"),
        label("Designation", "", rect((0, 1), None, (0, 1), (236, -92), (720, 50)), size=34, color=ACCENT,
              bold=True, align="MiddleLeft"),
        node("Language", [rect((1, 1), None, (1, 1), (-24, -28), (132, 88)), image(LIGHT, False)]),
        node("Bar", [rect((0, 1), None, (0, 1), (236, -162), (700, 40)), image("#2B3A52", False)], [
            node("Fill", [stretch(), {"type": "Image", "color": "#3BB548", "raycastTarget": False,
                                      "fillMethod": "Horizontal", "fillAmount": 0}]),
        ]),
        label("Xp", "0XP", rect((0, 1), None, (0, 1), (950, -156), (190, 52)), size=34, bold=True,
              align="MiddleLeft"),
    ]),
    node("ProfileStats", [top_left(380, -290, 1160, 640), image(PANEL, False)], [n for n, _ in profile_rows]),
    node("ProfileServices", [top_left(1580, -330, 300, 500)], [
        button(n, top_left(0, -k * 125, 300, 105), ACCENT if n == "SignIn" else DARK_BUTTON, caption, size=24)
        for k, (n, caption) in enumerate(PROFILE_BUTTONS)]),
], active=False)

career = screen_root("Career", {
    "type": "CareerScreenController",
    "careerCategoryButtons": ["Container/SidePanel/MapTabHolder/MapTab", "Container/SidePanel/ProfileTabHolder/ProfileTab",
                              "Container/SidePanel/ShopTabHolder/ShopTab"],
    "SubMenuScreens": ["MapContainer/Slide/Map#CareerMapScreenController", "Profile#CareerProfileScreenController",
                       "MapContainer/Slide/Confirmation#CareerConfirmationScreenController"],
    "containerMap_Con": "MapContainer",
    "sideSelection": "Container/SidePanel", "container": "Container"}, [
    node("MapContainer", [stretch()], [node("Slide", [stretch()], [map_page, career_confirmation])]),
    profile_page,
    node("Container", [stretch()], [side_panel]),
], comps=[{"type": "CareerGeneration"}, {"type": "CareerLevelGeneration"},
          {"type": "AgendaController", "icon": ["Career/Accuracy", "Career/Timeliness", "Career/Comfort",
                                                "Career/Stops", "Career/Speed", "Career/Pantograph",
                                                "Career/CabLight", "Career/Headlight", "Career/Wiper"]}])
write("Career", career)


# The weather and start-time cards' pictures: a symbol per weather, a clock face at the start of
# each time's hours.
SKY, NIGHT_SKY, CLOUD, DARK_CLOUD = (96, 160, 220), (24, 32, 64), (236, 240, 245), (110, 118, 132)


def cloud_at(x, y, cx, cy):
    return any(math.hypot(x - (cx + dx), y - (cy + dy)) < r for dx, dy, r in
               [(-14, 4, 11), (0, -4, 15), (15, 4, 11)]) or (abs(x - cx) < 24 and cy + 2 < y < cy + 14)


def weather_picture(kind):
    def pixel(x, y):
        if kind == "Clear":
            d = math.hypot(x - 50, y - 30)
            a = math.atan2(y - 30, x - 50)
            if d < 13:
                return (255, 206, 60)
            if 17 < d < 25 and abs(math.sin(a * 4)) < 0.3:
                return (255, 190, 40)
            return SKY
        if kind == "Fog":
            if 14 < y < 48 and (y // 6) % 2 == 0 and abs(x - 50) < 36 - (y % 12):
                return (225, 228, 232)
            return (160, 170, 180)
        storm = kind == "Thunderstorm"
        back = (70, 80, 100) if storm else (120, 150, 190)
        if cloud_at(x, y, 50, 20):
            return DARK_CLOUD if storm else CLOUD
        if storm and 36 <= y <= 56:
            t = (y - 36) / 20
            bolt = 54 - 10 * t if t < 0.5 else 49 - 10 * (t - 0.5)
            if abs(x - bolt) < 3 - t:
                return (255, 226, 70)
        if not storm and y > 38 and (x + y // 2) % 12 < 2 and (y // 4) % 3 != 0 and 24 < x < 78:
            return (70, 130, 230)
        return back
    return pixel


def clock_picture(hour):
    night = hour >= 20 or hour < 6
    def pixel(x, y):
        d = math.hypot(x - 50, y - 30)
        if d > 26:
            return NIGHT_SKY if night else SKY
        if d > 23:
            return (40, 48, 60)
        a = math.atan2(x - 50, 30 - y)  # clockwise from 12
        hand = lambda angle, length, width: (d < length and abs(math.sin(a - angle)) * d < width
                                             and math.cos(a - angle) > 0)
        if hand((hour % 12) / 12 * 2 * math.pi, 13, 1.8) or hand(0.0, 19, 1.2) or d < 2.5:
            return (30, 34, 44)
        if d > 19 and abs(math.sin(a * 6)) < 0.12:
            return (90, 100, 115)
        return (250, 250, 246)
    return pixel


os.makedirs(os.path.join(OUT, "Conditions"), exist_ok=True)
for kind in ["Clear", "Rain", "Fog", "Thunderstorm"]:
    write_png(os.path.join(OUT, "Conditions", kind + ".png"), 100, 60, weather_picture(kind))
for kind, hour in [("Morning", 7), ("Noon", 11), ("Evening", 17), ("Night", 21)]:
    write_png(os.path.join(OUT, "Conditions", kind + ".png"), 100, 60, clock_picture(hour))


# The profile page's language pictures, one per language of the settings.
def english_picture(x, y):
    if abs(x - 29.5) < 4 or abs(y - 19.5) < 4:
        return (200, 16, 46)
    if abs(x - 29.5) < 7 or abs(y - 19.5) < 7:
        return (255, 255, 255)
    d = min(abs(x * 40 - y * 60), abs(x * 40 - (39 - y) * 60)) / 72
    if d < 1.5:
        return (200, 16, 46)
    if d < 4:
        return (255, 255, 255)
    return (1, 33, 105)


write_png(os.path.join(OUT, "LanguageEnglish.png"), 60, 40, english_picture)
write_png(os.path.join(OUT, "LanguageGerman.png"), 60, 40,
          lambda x, y: [(0, 0, 0), (221, 0, 0), (255, 206, 0)][min(y // 13, 2)])
# --- the permit shop: category tabs, the grid of permits with their status marks, the permit card
# with its action button, requirement rows, download progress and prerequisite buttons
PERMIT_TABS = ["Feature", "Driving", "Loco", "Payload", "Location", "Camera"]
STATUS_MARKS = ["Menus/PermitLocked", "Menus/PermitUnlockable", "Menus/PermitDownload", "Menus/PermitOwned",
                "Menus/PrerequisiteOwned", "Menus/PrerequisiteMissing"]
CARD_SYMBOLS = ["", "Menus/Gem", "Menus/Download", "Menus/Delete", "", "Menus/Met", "Menus/NotMet", "Menus/Lock",
                "Menus/WatchAd"]


def permit_tab(k, name):
    # A tab: its button and, beside it under the tab's own parent, its label.
    return node(name, [top_left(80 + k * 184, -40, 172, 80)], [
        node("Button", [stretch(), image(UNSEL), {"type": "Button"}]),
        label("Label", name.upper(), stretch(), size=21, color="#000000", bold=True, key="VLM_Permit" + name),
    ])


def permit_button(name, path, size, active=False):
    at = path + "/"
    return node(name, [rect(size=size), image(UNSEL), {"type": "Button"},
                       {"type": "PermitButtonData", "button": path, "icon": at + "Icon", "name": at + "Name",
                        "status": at + "Status"}], [
        node("Icon", [rect((0.5, 1), None, (0.5, 1), (0, -12), (size[0] - 40, size[1] - 76)), picture()]),
        # no mark until the screen gives the permit's state one
        node("Status", [rect((1, 1), None, (1, 1), (-10, -10), (40, 40)), image("#4CD96400", False)]),
        label("Name", "", rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-12, 56)), size=22, color="#000000", bold=True),
        
    ], active=active)


def info_row(name, y, caption):
    at = "Card/" + name + "/"
    return node(name, [rect((0, 1), (1, 1), (0.5, 1), (0, y), (-60, 60)),
                       {"type": "PermitCardInfo", "value": at + "Value", "tick": at + "Tick"}], [
        label("Caption", caption, rect((0, 0.5), None, (0, 0.5), (0, 0), (300, 60)), size=30, align="MiddleLeft"),
        label("Value", "", rect((0, 0.5), None, (0, 0.5), (310, 0), (160, 60)), size=34, bold=True, align="MiddleLeft"),
        node("Tick", [rect((1, 0.5), None, (1, 0.5), (0, 0), (44, 44)), image("#4CD964", False)]),
    ])


permit_card = node("Card", [rect((1, 1), None, (1, 1), (-40, -320), (600, 630)), image(PANEL), {
    "type": "PermitSquareController", "cpsController": "#PermitScreenController", "permitName": "Card/Name",
    "permitImage": "Card/Picture", "driver_Level": "Card/Level#PermitCardInfo", "gemRequired": "Card/Gems#PermitCardInfo",
    "next": "Card/Action#PermitButtonData", "buttonSymbol": CARD_SYMBOLS, "freebie": "Card/Free",
    "value": "Card/Free/Level", "sequenceCard": "Card/Sequence#SequenceCard", "stateDownloading": "Card/Progress",
    "downloadProgressBar": "Card/Progress/Bar/Fill", "downloadPercent": "Card/Progress/Percent",
    "downloadSize": "Card/Progress/Size", "downloadassetCount": "Card/Progress/Package",
    "sample": "Card/PrerequisiteSample#PermitButtonData", "contentAreaDependency": "Card/Prerequisites"}], [
    label("Name", "", rect((0, 1), (1, 1), (0.5, 1), (0, -12), (-40, 60)), size=40, bold=True, color=ACCENT),
    node("Picture", [rect((0.5, 1), None, (0.5, 1), (0, -76), (300, 120)), picture()]),
    info_row("Level", -205, "Driver level"),
    info_row("Gems", -262, "Gems"),
    node("Free", [rect((0, 1), (1, 1), (0.5, 1), (0, -322), (-60, 70))], [
        label("Caption", "Free at driver level", rect((0, 0.5), None, (0, 0.5), (0, 0), (380, 80)), size=30,
              align="MiddleLeft"),
        label("Level", "", rect((1, 0.5), None, (1, 0.5), (0, 0), (120, 80)), size=44, bold=True),
    ], active=False),
    node("Sequence", [rect((0, 1), (1, 1), (0.5, 1), (0, -322), (-60, 70)),
                      {"type": "SequenceCard", "container": "Card/Sequence/Container", "icon": "Card/Sequence/Container/Icon",
                       "Name": "Card/Sequence/Container/Name", "Category": "Card/Sequence/Container/Category"}], [
        node("Container", [stretch()], [
            node("Icon", [rect((0, 0.5), None, (0, 0.5), (0, 0), (70, 70)), image(MUTED, False)]),
            label("Name", "", rect((0, 0.5), None, (0, 0.5), (90, 14), (400, 44)), size=30, bold=True, align="MiddleLeft"),
            label("Category", "", rect((0, 0.5), None, (0, 0.5), (90, -22), (400, 34)), size=24, color=MUTED,
                  align="MiddleLeft"),
        ], active=False),
    ]),
    node("Action", [rect((0.5, 1), None, (0.5, 1), (0, -400), (420, 90)), image("#3BB548"), {"type": "Button"},
                    {"type": "PermitButtonData", "button": "Card/Action", "icon": "Card/Action/Icon",
                     "name": "Card/Action/Label", "value": "Card/Action/Value"}], [
        node("Icon", [rect((0, 0.5), None, (0, 0.5), (20, 0), (60, 60)), image(LIGHT, False)]),
        label("Label", "", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (40, 14), (-100, 50)), size=36, bold=True),
        label("Value", "", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (40, -26), (-100, 36)), size=26),
    ], active=False),
    node("Progress", [rect((0, 1), (1, 1), (0.5, 1), (0, -400), (-60, 130))], [
        label("Package", "", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 40)), size=28, bold=True, align="MiddleLeft"),
        node("Bar", [rect((0, 1), (1, 1), (0.5, 1), (0, -50), (0, 30)), image("#2B3A52")], [
            node("Fill", [stretch(), {"type": "Image", "color": "#3BB548", "raycastTarget": False, "fillAmount": 0}]),
        ]),
        label("Percent", "0%", rect((0, 1), None, (0, 1), (0, -90), (160, 40)), size=28, align="MiddleLeft"),
        label("Size", "", rect((1, 1), None, (1, 1), (0, -90), (360, 40)), size=28, align="MiddleRight"),
    ], active=False),
    label("PrerequisitesCaption", "Needs", rect((0, 0), (1, 0), (0.5, 0), (0, 112), (-60, 26)), size=22,
          color=MUTED, align="MiddleLeft"),
    node("Prerequisites", [rect((0, 0), (1, 0), (0.5, 0), (0, 14), (-60, 96)),
                           {"type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": False,
                            "childControlWidth": False}]),
    permit_button("PrerequisiteSample", "Card/PrerequisiteSample", (170, 96)),
])

career_tabs = node("CareerTabs", [rect((0, 0), None, (0, 0), (80, 150), (1100, 70))], [
    button(name, rect((0, 0.5), None, (0, 0.5), (k * 370, 0), (350, 64)), UNSEL, caption, caption_color="#000000",
           size=26) for k, (name, caption) in enumerate([("Map", "MAP"), ("Profile", "PROFILE"), ("Shop", "PERMIT SHOP")])
], active=False)

permit_screen = screen_root("Permit", {
    "type": "PermitScreenController",
    "permitCategories": ["Tabs/%s/Button" % n for n in PERMIT_TABS], "contentArea": "Grid",
    "sample": "Sample#PermitButtonData", "statusStates": STATUS_MARKS, "permitGrey": UNSEL,
    "whiteBG": "WhiteBG", "yellowBG": "YellowBG", "careerTabs": "CareerTabs",
    "careerCategoryButtons": ["CareerTabs/Map", "CareerTabs/Profile", "CareerTabs/Shop"],
    "psController": "Card#PermitSquareController"}, [
    node("WhiteBG", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 65), (0, -130)), image("#F2F4F8", False)]),
    node("YellowBG", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 65), (0, -130)), image("#F6D776", False)], active=False),
    node("Tabs", [stretch()], [permit_tab(k, n) for k, n in enumerate(PERMIT_TABS)]),
    node("Grid", [top_left(80, -140, 1160, 800),
                  {"type": "GridLayoutGroup", "cellSize": [270, 176], "spacing": [18, 14],
                   "constraint": "FixedColumnCount", "constraintCount": 4}]),
    permit_button("Sample", "Sample", (270, 176)),
    career_tabs,
    permit_card,
])
write("Permit", permit_screen)
