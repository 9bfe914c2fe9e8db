#!/usr/bin/env python3
"""Writes data/scenes/MenuSample.json: the framework's sample menu, a grid of buttons for the
framework's operations over the menu's backdrop."""
import json
import pathlib

from engagement_pages import button, icon, image, obj, rect, text

SCENE = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes" / "MenuSample.json"
PAGE = "Sample"

# (object name, label, icon, colours, click: ("call", method) or a handler component)
BUTTONS = [
    ("WatchVideo", "WATCH VIDEO", "film", ("#1f7a34", "#38b24a"), ("call", "WatchVideoClick")),
    ("RewardVideo", "COINS VIDEO", "play-circle", ("#1f7a34", "#38b24a"), ("call", "FixedRewardVideoClick")),
    ("Leaderboard", "LEADERBOARD", "trophy", ("#8a5a0a", "#e8a317"), ("call", "LeaderboardsClick")),
    ("Achievements", "ACHIEVEMENTS", "star", ("#8a5a0a", "#e8a317"), ("call", "AchievementsClick")),
    ("SubmitScore", "SUBMIT 1000", "upload", ("#8a5a0a", "#e8a317"), ("call", "SubmitScoreClick")),
    ("MoreGames", "MORE GAMES", "th-large", ("#1f5a9a", "#3d86d8"), ("call", "MoreGamesClick")),
    ("Follow", "FOLLOW US", "heart", ("#5a2a8a", "#8a4fd0"), ("call", "FollowClick")),
    ("Rate", "RATE US", "star-o", ("#5a2a8a", "#8a4fd0"), ("handler", {"type": "RateBtnHandler"})),
    ("Share", "SHARE +50", "share-alt", ("#5a2a8a", "#8a4fd0"), ("handler", {"type": "FBShareHandler", "RewardCoins": 50})),
    ("SocialLogIn", "SIGN IN / OUT", "user-circle", ("#2d4a8a", "#3b5998"), ("call", "SocialLogInClick")),
    ("SocialShare", "POST LINK", "facebook", ("#2d4a8a", "#3b5998"), ("call", "SocialShareClick")),
    ("Exit", "EXIT (BACK)", "sign-out", ("#7a1f1f", "#c43d3d"), ("call", "ExitClick")),
]


def grid_button(i, name, label, ic, colours, click):
    col, row = i % 3, i // 3
    pos = ((col - 1) * 390, 150 - row * 112)
    calls = []
    if click[0] == "call":
        calls = [(PAGE, f"MenuSample.{click[1]}", None)]
    elif click[0] == "web":
        calls = [("AdManager", f"WebViewController.{click[1]}", None)]
    b = button(name, label, (370, 96), pos, colours[0], colours[1], calls, anchor=(0.5, 0.5), icon_name=ic, font=30)
    if click[0] == "handler":
        b["components"].append(click[1])
    return b


def main():
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 55}]},
        obj(PAGE, [{"type": "MenuSample", "CoinsTxt": "Canvas/Top/Coins/Label"}]),
        obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, {"type": "RectTransform"}], [
            obj("Backdrop", [rect(stretch=True), image("#12203a", ray=True)], [
                obj("Glow", [rect(size=(1100, 1100)), image([0.25, 0.5, 0.9, 0.1], "circle")])]),
            obj("Top", [rect((0.5, 1), (1280, 110), (0, -60))], [
                obj("Title", [rect((0, 0.5), (700, 90), (390, 0)),
                              text("FRAMEWORK SAMPLE", 54, "#ffc933", "MiddleLeft", outline=3)]),
                obj("Coins", [rect((1, 0.5), (300, 72), (-190, 0)), image([0, 0, 0, 0.35], "rounded:30", True)], [
                    obj("Coin", [rect((0, 0.5), (60, 60), (40, 0)), icon("usd", 34, "#ffc928")]),
                    obj("Label", [rect(stretch=True, size=(-70, 0), pos=(25, 0)), text("Coins: 100", 32, "#ffd54a")])]),
            ]),
        ] + [grid_button(i, *b) for i, b in enumerate(BUTTONS)] + [
            obj("Hint", [rect((0.5, 0), (1100, 40), (0, 34)),
                         text("Every button runs one operation of the framework. Escape opens the exit page.", 24,
                              "#b9c8dc")]),
        ]),
    ]}
    SCENE.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
