#!/usr/bin/env python3
"""Draws the window icon, the Info picture and the desktop icon.

The PNGs are committed; run this (it needs ImageMagick's convert) only to
change the drawings. The satellite is drawn on a 64 x 53 grid and scaled.
"""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def satellite(s, dx=0.0, dy=0.0):
    def p(x, y):
        return f"{dx + x * s:.2f},{dy + y * s:.2f}"

    def w(v):
        return f"{v * s:.2f}"

    out = [f"stroke '#303030' stroke-width {w(1.5)} line {p(22, 27)} {p(42, 27)}"]
    for x in (2, 42):
        out.append(f"fill '#2d5fa8' stroke '#203050' stroke-width {w(1.2)} rectangle {p(x, 20)} {p(x + 20, 34)}")
        for c in (5, 10, 15):
            out.append(f"stroke '#9fb8e0' stroke-width {w(0.6)} line {p(x + c, 20)} {p(x + c, 34)}")
    out += [
        f"stroke '#303030' stroke-width {w(1.5)} line {p(32, 16)} {p(40, 4)}",
        f"fill '#c03030' stroke none circle {p(40, 4)} {p(42, 4)}",
        f"fill '#e2b43c' stroke '#6b4e10' stroke-width {w(1.2)} rectangle {p(24, 16)} {p(40, 38)}",
        f"stroke '#b08a20' stroke-width {w(0.8)} line {p(24, 23)} {p(40, 23)}",
        f"stroke '#b08a20' stroke-width {w(0.8)} line {p(24, 31)} {p(40, 31)}",
        f"stroke '#505050' stroke-width {w(1.2)} line {p(32, 38)} {p(32, 43)}",
        f"fill '#d8d8d8' stroke '#505050' stroke-width {w(1)} ellipse {p(32, 47)} {w(8)},{w(4)} 0,360",
    ]
    return out


def render(base, primitives, target):
    draws = [arg for primitive in primitives for arg in ("-draw", primitive)]
    subprocess.run(["convert", *base, *draws, f"PNG32:{target}"], check=True)


render(["-size", "64x53", "xc:none"], satellite(1.0), os.path.join(HERE, "satellite_icon.png"))
render(["-size", "64x64", "xc:none"], satellite(1.0, 0, 5),
       os.path.join(HERE, "..", "..", "app", "vornak-decoder.png"))

stars = [f"fill white stroke none circle {x},{y} {x + 1},{y}"
         for x, y in ((20, 30), (170, 20), (150, 182), (35, 172), (90, 14), (186, 110), (12, 112), (122, 192))]
waves = [f"fill none stroke '#7fd07f' stroke-width 2 arc {150 - r},{45 - r} {150 + r},{45 + r} 200,320"
         for r in (8, 16, 24)]
render(["-size", "200x200", "radial-gradient:#2a3c6a-#070b18"], stars + waves + satellite(2.6, 17, 40),
       os.path.join(HERE, "satellite_picture.png"))
