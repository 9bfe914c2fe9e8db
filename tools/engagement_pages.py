#!/usr/bin/env python3
"""Writes the engagement pages (rate, share, social follow) into data/scenes/Start.json, in
the look of the framework's other popups. Run again after changing a page here."""
import json
import pathlib

SCENE = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes" / "Start.json"
CANVAS = "FrameworkCanvas"


def rect(anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), stretch=False, pivot=None):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=list(size), anchoredPosition=list(pos))
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size), anchoredPosition=list(pos))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(color, sprite="white", sliced=False, ray=False):
    i = {"type": "Image", "sprite": sprite, "color": color}
    if sliced:
        i["imageType"] = "Sliced"
    if not ray:
        i["raycastTarget"] = False
    return i


def text(t, size, color="#ffffff", align="MiddleCenter", outline=None):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if outline:
        c.update(outlineWidth=outline, outlineColor=[0, 0, 0, 0.5])
    return c


def icon(name, size, color="#ffffff", outline=None):
    c = {"type": "Icon", "icon": name, "fontSize": size, "color": color, "raycastTarget": False}
    if outline:
        c.update(outlineWidth=outline, outlineColor=[0, 0, 0, 0.5])
    return c


def obj(name, comps, children=None, active=None):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def button(name, label, size, pos, dark, face, calls, anchor=(0.5, 0), icon_name=None, font=40, active=None):
    kids = [
        obj("Face", [rect(stretch=True, size=(-6, -10), pos=(0, 3)), image(face, "rounded:30", True)]),
        obj("Shine", [rect(anchor=None, stretch=True, size=(-22, -12), pos=(0, -2)) | {"anchorMin": [0, 0.55]},
                      image([1, 1, 1, 0.16], "rounded:15", True)]),
    ]
    if icon_name:
        kids.append(obj("Icon", [rect(anchor=(0, 0.5), size=(70, 70), pos=(50, 2)), icon(icon_name, 38, outline=1.5)]))
    if label:
        kids.append(obj("Label", [rect(stretch=True, size=(-60 if icon_name else 0, 0), pos=(28 if icon_name else 0, 2)),
                                  text(label, font, outline=2)]))
    onclick = [{"target": t, "call": c, **({"arg": a} if a is not None else {})} for t, c, a in calls]
    return obj(name, [rect(anchor, size, pos, pivot=(0.5, 0) if anchor == (0.5, 0) else None),
                      image(dark, "rounded:30", True, ray=True), {"type": "Button", "onClick": onclick}], kids, active)


def close_x(target, component):
    return obj("CloseX", [rect((1, 1), (70, 70), (22, 22), pivot=(1, 1)), image("#a12e21", "rounded:35", True, ray=True),
                          {"type": "Button", "onClick": [{"target": target, "call": component + ".Close"}]}],
               [obj("Face", [rect(stretch=True, size=(-6, -10), pos=(0, 3)), image("#e0412f", "rounded:35", True)]),
                obj("Icon", [rect(size=(70, 70), pos=(0, 2)), icon("times", 36, outline=1.5)])])


def card(title, banner, size, children):
    w, h = size
    return [
        obj("CardShadow", [rect(size=(w + 8, h + 8), pos=(4, -22)), image([0, 0, 0, 0.45], "rounded:36", True)]),
        obj("Card", [rect(size=size, pos=(0, -10)), image("#1b2a40", "rounded:34", True, ray=True)], [
            obj("Edge", [rect(stretch=True), image([1, 1, 1, 0.12], "frame:34:4", True)]),
            obj("Banner", [rect((0.5, 1), (440, 96), (0, 40)), image(banner[0], "rounded:26", True)], [
                obj("Face", [rect(stretch=True, size=(-6, -10), pos=(0, 3)), image(banner[1], "rounded:26", True)]),
                obj("Title", [rect(stretch=True, size=(-40, 0), pos=(0, 2)), text(title, 44, outline=3)])]),
        ] + children),
    ]


def page(name, comp, card_children, active=None):
    """A popup page; the rate and share pages hide themselves when created, so they stay active here."""
    path = f"{CANVAS}/{name}"
    return obj(name, [rect(stretch=True), comp], [
        obj("Dim", [rect(stretch=True), image([0.02, 0.04, 0.08, 0.66], ray=True)]),
        obj("PopUp", [rect(stretch=True)], card_children),
    ], active=active), path


def rate_page():
    path = f"{CANVAS}/RatePage"
    stars = []
    for i in range(5):
        x = (i - 2) * 100
        stars.append(obj(f"Star{i + 1}", [rect(size=(92, 92), pos=(x, 40)), image([1, 1, 1, 0.004], ray=True),
                                          {"type": "Button", "onClick": [{"target": path, "call": "RatePage.StarClick", "arg": i + 1}]}],
                         [obj("Empty", [rect(size=(92, 92)), icon("star-o", 70, "#7b8aa3")]),
                          obj("Fill", [rect(size=(92, 92)), icon("star", 70, "#ffc928", outline=2)], active=False)]))
    card_path = f"{path}/PopUp/Card"
    comp = {"type": "RatePage", "PopUp": f"{path}/PopUp",
            "FillStars": [f"{card_path}/Stars/Star{i + 1}/Fill" for i in range(5)],
            "RateBtn": f"{card_path}/RateBtn", "ThankYouBtn": f"{card_path}/ThankYouBtn", "Desc": f"{card_path}/Desc"}
    children = card("RATE US", ("#8a5a0a", "#e8a317"), (660, 480), [
        obj("Desc", [rect(size=(580, 90), pos=(0, 130)), text("Enjoying Hauler? Tap the stars to tell us how we drive!", 30)]),
        obj("Stars", [rect(size=(520, 100), pos=(0, 0))], stars),
        obj("Hint", [rect(size=(560, 40), pos=(0, -60)), text("Four or five stars take you to our store page", 24, "#b9c8dc")]),
        button("RateBtn", "RATE NOW", (320, 96), (0, 30), "#1f7a34", "#38b24a", [(path, "RatePage.RateClick", None)],
               icon_name="thumbs-up", active=False),
        button("ThankYouBtn", "THANK YOU", (320, 96), (0, 30), "#1f5a9a", "#3d86d8", [(path, "RatePage.ThankYouClick", None)],
               active=False),
        close_x(path, "RatePage"),
    ])
    return page("RatePage", comp, children)[0]


def share_page():
    path = f"{CANVAS}/SharePage"
    card_path = f"{path}/PopUp/Card"
    comp = {"type": "SharePage", "PopUp": f"{path}/PopUp", "CloseBtn": f"{card_path}/CloseX", "Desc": f"{card_path}/Desc"}
    children = card("SHARE", ("#1f5a9a", "#3d86d8"), (660, 460), [
        obj("Glow", [rect(size=(210, 210), pos=(0, 70)), image([0.3, 0.6, 1, 0.16], "circle")]),
        obj("Icon", [rect(size=(200, 200), pos=(0, 70)), icon("share-alt", 110, "#8cc4ff", outline=3)]),
        obj("Desc", [rect(size=(580, 80), pos=(0, -50)), text("Share Hauler with your friends and earn coins!", 30)]),
        button("ShareBtn", "SHARE", (320, 96), (0, 30), "#1f7a34", "#38b24a", [(path, "SharePage.ShareClick", None)],
               icon_name="share-alt"),
        close_x(path, "SharePage"),
    ])
    return page("SharePage", comp, children)[0]


FOLLOW = [("Facebook", "facebook", "#2d4a8a", "#3b5998", "LIKE US"),
          ("Youtube", "youtube-play", "#9a1b12", "#d4291c", "SUBSCRIBE"),
          ("Twitter", "twitter", "#1577b0", "#1da1f2", "FOLLOW US"),
          ("Instagram", "instagram", "#8a2a6a", "#c13584", "FOLLOW US")]


def social_panel():
    path = f"{CANVAS}/SocialBtnsPanel"
    card_path = f"{path}/PopUp/Card"
    buttons = []
    for name, ic, dark, face, label in FOLLOW:
        b = button(f"{name}Btn", label, (420, 110), (0, 40), dark, face, [(path, f"SocialBtnsController.{name}BtnClick", None)],
                   icon_name=ic, active=False)
        b["children"].append(obj("Reward", [rect((0.5, 1), (300, 50), (0, 45)), image([0, 0, 0, 0.35], "rounded:20", True)], [
            obj("Coin", [rect((0, 0.5), (40, 40), (30, 0)), icon("usd", 26, "#ffc928")]),
            obj("Coins", [rect(stretch=True, size=(-60, 0), pos=(20, 0)), text("0", 28, "#ffd54a")])]))
        buttons.append(b)
    comp = {"type": "SocialBtnsController",
            "FacebookBtn": f"{card_path}/FacebookBtn", "YoutubeBtn": f"{card_path}/YoutubeBtn",
            "TwitterBtn": f"{card_path}/TwitterBtn", "InstagramBtn": f"{card_path}/InstagramBtn",
            "FBCoinsTxt": f"{card_path}/FacebookBtn/Reward/Coins", "YoutubeCoinsTxt": f"{card_path}/YoutubeBtn/Reward/Coins",
            "TwitterCoinsTxt": f"{card_path}/TwitterBtn/Reward/Coins",
            "InstagramCoinsTxt": f"{card_path}/InstagramBtn/Reward/Coins",
            "AllUsedTxt": f"{card_path}/AllDone",
            "FBRewardCoins": 100, "YoutubeRewardCoins": 100, "TwitterRewardCoins": 100, "InstagramRewardCoins": 100}
    children = card("FOLLOW US", ("#5a2a8a", "#8a4fd0"), (620, 440), [
        obj("Desc", [rect(size=(540, 80), pos=(0, 110)), text("Follow Hauler and get coins for every page you follow!", 28)]),
        obj("AllDone", [rect(size=(540, 80), pos=(0, -10)), text("You follow us everywhere. Thank you!", 28, "#9fe0a8")],
            active=False),
    ] + buttons + [close_x(path, "SocialBtnsController")])
    # The panel opens itself each time it is shown, so it starts hidden.
    return page("SocialBtnsPanel", comp, children, active=False)[0]


def main():
    scene = json.loads(SCENE.read_text())
    manager = next(o for o in scene["objects"] if o["name"] == "AdManager")
    canvas = next(o for o in scene["objects"] if o["name"] == CANVAS)
    pages = {"RatePage": rate_page(), "SharePage": share_page(), "SocialBtnsPanel": social_panel()}
    kids = [c for c in canvas["children"] if c["name"] not in pages]
    # The popups go under the coins popup, which must show above them when a reward lands.
    at = next((i for i, c in enumerate(kids) if c["name"] == "CoinsAddedPopUp"), len(kids))
    canvas["children"] = kids[:at] + list(pages.values()) + kids[at:]
    ad = next(c for c in manager["components"] if c["type"] == "AdManager")
    ad.update({"RatingPopInLevels": [1, 4, 8, 12], "SharingPopInLevels": [2, 6, 10, 14], "RateCoins": 200, "ShareCoins": 150,
               "ratePage": f"{CANVAS}/RatePage", "sharePage": f"{CANVAS}/SharePage",
               "socialBtnsPanel": f"{CANVAS}/SocialBtnsPanel"})
    others = [c for c in manager["components"]
              if c["type"] not in ("WebViewController", "PlayServicesController", "AnalyticsManager", "FacebookController")]
    manager["components"] = others + [
        {"type": "WebViewController"},
        {"type": "PlayServicesController", "UnlockAchievementsInLvls": [1, 3, 6, 10, 15]},
        {"type": "AnalyticsManager"},
        {"type": "FacebookController"},
    ]
    SCENE.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
