#!/usr/bin/env python3
"""Writes the demonstration project assets/samples/Sample.OEP that `make run`
opens: four named screens that between them show every tag kind, with
messages, user pictures, alarms, a reservation and function-key assignments.

The file is written by the independent project writer of the test fixtures
(tests/fixtures/oep.py), and the fixture generator lists it among the projects
whose `orx-cli info` values are checked, so this script regenerates the whole
fixture set; the output is deterministic.

    python3 scripts/make_sample_project.py

The user pictures come from assets/images/Tag/ and the reserved ones from
assets/images/Reserved/ (scripts/make_reserved_images.py draws both).
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
sys.path.insert(0, FIXTURES)

import oep  # noqa: E402
from oep import bit_address, function_key, Screen  # noqa: E402

TAG_IMAGES_DIR = os.path.join(ROOT, "assets", "images", "Tag")

# Word addresses of the panel's own memory that the demonstration uses.
STATE, SPEED, LEVEL, MOTOR, CART_X, CART_Y, COUNT = (b"10", b"11", b"12", b"13", b"14", b"15",
                                                     b"16")


def sample_project():
    """The sample as a fixture `Project` (see tests/fixtures/make_projects.py)."""
    import make_projects as mp  # imported here: make_projects imports this module too

    def word(text, **kw):
        return mp.word(text, **kw)

    ch2 = oep.channel_block(plc_type=2, hmi_station=0, baud=3, configuration=0, slave=1)
    settings = oep.settings_record(initial_screen=0, backlight_wait=10, ch2=ch2)
    messages = [(0, b"RUN"), (1, b"STOP"), (2, b"FAULT"), (3, b"AUTO"), (4, b"MANUAL")]
    tag_pics = []
    for iid, name in [(0, "LOGO.BMP"), (1, "WARNING.BMP"), (2, "ARROW.BMP")]:
        path = os.path.join(TAG_IMAGES_DIR, name)
        if not os.path.exists(path):
            sys.exit("sample picture missing: %s (run scripts/make_reserved_images.py)" % path)
        tag_pics.append((iid, oep.read_bmp(path)))

    a1, a2 = bit_address(b"50", bit=0), bit_address(b"50", bit=1)
    alarms = [oep.alarm_record(a1, 1, 1, 10, b"Motor overload"),
              oep.alarm_record(a2, 2, 1, 0, b"Emergency stop pressed")]
    reservations = [
        oep.reservation_record(bit_address(b"60", bit=0), 1, 0, 0, 0, 0x0007, 0x0030, 0,
                               1, 0, bit_address(b"0")),
    ]

    # Panel dots: 192 x 64. Font 0 is 8 x 16 dots a character, font 1 16 x 32,
    # font 2 6 x 8.
    main_tags = [
        oep.image_tag(0, 0, 0),                                     # logo, 64 x 32
        oep.text_tag(72, 0, b"Line 1"),
        oep.clock_tag(150, 2, font=2, fmt=3),
        oep.text_tag(72, 21, b"State", font=2),
        oep.message_tag(106, 17, word(STATE), [(0, 1), (1, 0), (2, 2)]),
        oep.line_tag(0, 36, 191, 36),
        oep.text_tag(0, 43, b"Speed"),
        oep.digit_tag(44, 43, word(SPEED), write=1, total=4),
        oep.text_tag(78, 51, b"rpm", font=2),
        oep.lamp_tag(110, 43, bit_address(b"50", bit=0)),
        oep.text_tag(128, 47, b"Run", font=2),
        oep.button_tag(162, 43, bit_address(b"51", bit=0), action=2),
    ]
    alarm_tags = [
        oep.rect_tag(0, 0, 192, 64, thickness=2),
        oep.text_tag(4, 4, b"Alarms", font=1),
        oep.image_tag(160, 4, 1),                                   # warning sign, 24 x 24
        oep.lamp_tag(4, 40, bit_address(b"50", bit=0), off_image=1002, on_image=1003),
        oep.text_tag(24, 44, b"Overload", font=2),
        oep.lamp_tag(100, 40, bit_address(b"50", bit=1), off_image=1002, on_image=1003),
        oep.text_tag(120, 44, b"E-stop", font=2),
    ]
    trend_tags = [
        oep.text_tag(0, 0, b"Trend", font=2),
        oep.trend_tag(0, 10, word(SPEED), height=50, width=120, outline=1, samples=40,
                      seconds=2),
        oep.bar_tag(130, 10, word(SPEED), height=50, width=16),
        oep.pie_tag(150, 10, word(LEVEL), radius=16, max_angle=4),
        oep.rotate_tag(150, 44, word(MOTOR, maximum=1500)),
    ]
    conveyor_tags = [
        oep.text_tag(0, 0, b"Conveyor"),
        oep.image_tag(72, 0, 2),                                    # direction arrow, 16 x 16
        oep.clock_tag(150, 2, font=2, fmt=3),
        oep.move_tag(12, 22, word(CART_X), word(CART_Y), travel_w=132, travel_h=0, y_axis=0,
                     outline=0),
        oep.rect_tag(8, 35, 152, 10),
        oep.circle_tag(10, 36, 4),
        oep.circle_tag(80, 36, 4),
        oep.circle_tag(150, 36, 4),
        oep.line_tag(160, 40, 170, 40, thickness=2),
        oep.rotate_tag(170, 32, word(MOTOR, maximum=1500)),
        oep.text_tag(0, 54, b"Count", font=2),
        oep.digit_tag(36, 54, word(COUNT), font=2, total=5),
        oep.text_tag(158, 54, b"Motor", font=2),
    ]
    # F1 to F4 switch between the four screens; Up and Down step the speed.
    speed_up = function_key(address=word(SPEED), function=3, value=10)
    speed_down = function_key(address=word(SPEED), function=4, value=10)
    keys = ([function_key(function=5, value=n) for n in range(4)]
            + [speed_up, speed_down, function_key(), function_key()])
    screens = [
        Screen(0, b"Main", previous=0, next_=1, tags=main_tags, keys=keys),
        Screen(1, b"Alarms", previous=0, next_=2, tags=alarm_tags, keys=keys),
        Screen(2, b"Trend", previous=1, next_=3, tags=trend_tags, keys=keys),
        Screen(3, b"Conveyor", previous=2, next_=3, tags=conveyor_tags, keys=keys),
    ]
    expected = {
        "settings": mp.settings_json(backlight=10,
                                     channels=[mp.channel_json(1, 0, 5, 0, [], 0),
                                               mp.channel_json(2, 0, 3, 0, [], 1)]),
        "calculations": [], "block_communications": [],
        "alarms": [mp.alarm_json(a1, 1, 1, 10, b"Motor overload"),
                   mp.alarm_json(a2, 2, 1, 0, b"Emergency stop pressed")],
        "reservations": [{"repeat_kind": 1, "hour": 7, "minute": 0x30, "second": 0,
                          "run_value": 1, "trigger_condition": 0}],
    }
    return mp.Project(settings, alarms=alarms, reservations=reservations, messages=messages,
                      user_images=tag_pics, screens=screens, expected=expected)


def main():
    import make_projects
    make_projects.main()


if __name__ == "__main__":
    main()
