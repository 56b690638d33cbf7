#!/usr/bin/env python3
"""Writes the generated seeds of the import fuzz target into fuzz/corpus/import (files named shaped-*.plt).

The seeds are shaped like the plot files people bring: HP-GL/2 sheets from CAD programs (BP and PS first,
pens and widths, 8-bit and 7-bit PE polylines, polygon mode and fills, wrapped in printer escapes), instrument
plots (two-argument IP, large SC ranges, long PD lists, labels, sometimes no IN), generative pen-plotter jobs
(PA/PU/PD only, negative coordinates, many zero-length dots), small driver outputs (arcs, circles, wedges,
rectangles, dot-escape sequences, mnemonics run together), one command a line with spaces between the
parameters, polygon fills, coordinates with six decimals and trailing commas, and hand-written files with odd
spacing. Every
drawing is made up here from a fixed random seed, so the files come out the same on every run; sizes run from
a few hundred bytes up to the 64 KB the fuzzer is given. Run it again after changing it and commit the result:
    fuzz/make-import-seeds.py
"""
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "import")


def pe_number(value, seven_bit):
    """One PE number: sign in the lowest bit, base 64 (or 32) digits, least significant first."""
    base, bits = (95, 5) if seven_bit else (191, 6)
    v = (abs(value) << 1) | (1 if value < 0 else 0)
    digits = []
    while True:
        digits.append(v & ((1 << bits) - 1))
        v >>= bits
        if v == 0:
            break
    return bytes([63 + d for d in digits[:-1]] + [base + digits[-1]])


def pe_polyline(rng, start, steps, seven_bit=False, pen=None, frac_bits=0):
    out = bytearray(b"PE")
    if seven_bit:
        out += b"7"
    if frac_bits:
        out += b">" + pe_number(frac_bits, seven_bit)
    if pen is not None:
        out += b":" + pe_number(pen, seven_bit)
    scale = 1 << frac_bits
    out += b"<=" + pe_number(start[0] * scale, seven_bit) + pe_number(start[1] * scale, seven_bit)
    for _ in range(steps):
        dx, dy = rng.randint(-400, 400), rng.randint(-400, 400)
        out += pe_number(dx * scale, seven_bit) + pe_number(dy * scale, seven_bit)
    return bytes(out + b";")


def cad_sheet(rng, size, wrapped):
    out = bytearray(b"\x1bE\x1b%-1B" if wrapped else b"")
    out += b"BPIN"
    out += b"PS%d,%d;" % (rng.choice([16800, 33600, 60000]), rng.choice([11880, 23760, 42000]))
    out += b"NP%d;PA;LA1,4,2,4;TR0;" % rng.choice([8, 16, 256])
    if rng.random() < 0.5:
        out += b"RO%d;IP%d,%d,%d,%d;" % (rng.choice([0, 90, 180]), -rng.randint(0, 4000), -rng.randint(0, 4000),
                                         rng.randint(8000, 40000), rng.randint(8000, 30000))
    while len(out) < size - 200:
        kind = rng.random()
        pen = rng.randint(0, 7)
        if kind < 0.15:
            out += b"PW%.2f;PC%d,%d,%d,%d;SP%d;" % (rng.choice([0.1, 0.13, 0.25, 0.35]), pen, rng.randint(0, 255),
                                                   rng.randint(0, 255), rng.randint(0, 255), pen)
        elif kind < 0.3:
            # A filled outline: polygon mode around a PE run, then fill and edge.
            out += b"PM0;" + pe_polyline(rng, (rng.randint(0, 20000), rng.randint(0, 15000)), rng.randint(3, 12))
            out += b"PM2;FT%d;FP;EP;" % rng.choice([1, 3, 10])
        elif kind < 0.4:
            out += b"PU%d,%d;LB%s\x03" % (rng.randint(0, 20000), rng.randint(0, 15000),
                                          rng.choice([b"A1", b"SECTION B-B", b"M 1:50", b"\xd8 12 H7"]))
        else:
            out += pe_polyline(rng, (rng.randint(-2000, 20000), rng.randint(-2000, 15000)), rng.randint(1, 40),
                               seven_bit=rng.random() < 0.3, pen=pen if rng.random() < 0.3 else None,
                               frac_bits=rng.choice([0, 0, 0, 2]))
    out += b"PU;SP0;PG;"
    if wrapped:
        out += b"\x1b%0A\x1bE"
    return bytes(out)


def instrument_plot(rng, size, initialised, curves):
    out = bytearray(b"IN;" if initialised else b"")
    out += b"IP%d,%d;" % (rng.randint(0, 2400), rng.randint(0, 4500))  # the two-argument form
    sx, sy = rng.choice([(9000, 6363), (1800000, 1300000), (1000, 1000)])
    out += b"SP1;SC0,%d,0,%d;PU0,0;PD0,27;" % (sx, sy)
    out += b"DI1,0;SI0.19,0.27;PU%d,%d;LBREF -10.0 dBm  ATTEN 10 dB\x03" % (sx // 10, sy - sy // 10)
    while len(out) < size - 100:
        r = rng.random()
        if curves and r < 0.1:
            out += b"PU%d,%d;CI%d,%s;" % (rng.randint(0, sx), rng.randint(0, sy), rng.randint(1, sx // 20),
                                          rng.choice([b"0.05", b"0.5", b"5"]))
        elif curves and r < 0.2:
            out += b"PU%d,%d;PD;AA%d,%d,%d,%s;PU;" % (rng.randint(0, sx), rng.randint(0, sy), rng.randint(0, sx),
                                                      rng.randint(0, sy), rng.choice([90, 450, -720, 3600]),
                                                      rng.choice([b"0.05", b"1", b"10"]))
        elif r < 0.3:
            out += b"PU%d,%d;LBMKR %d.%03d MHz\x03" % (rng.randint(0, sx), rng.randint(0, sy), rng.randint(1, 26),
                                                        rng.randint(0, 999))
        else:
            x, y = rng.randint(0, sx), rng.randint(0, sy)
            out += b"PU%d,%d;PD" % (x, y)
            pairs = []
            for _ in range(rng.randint(5, 80)):
                x += rng.randint(0, sx // 300 + 1)
                y = max(0, min(sy, y + rng.randint(-sy // 50, sy // 50)))
                pairs.append(b"%d,%d" % (x, y))
            out += b",".join(pairs) + b";"
    out += b"PU;SP0;"
    return bytes(out)


def pen_plotter_job(rng, size):
    out = bytearray(b"IN;SP1;")
    while len(out) < size - 60:
        x, y = rng.randint(-20000, 20000), rng.randint(-12000, 12000)
        if rng.random() < 0.6:
            out += b"PA%d,%d;PD;PA%d,%d;PU;" % (x, y, x, y)  # a dot
        else:
            out += b"PA%d,%d;PD;" % (x, y)
            for _ in range(rng.randint(1, 6)):
                x, y = x + rng.randint(-90, 90), y + rng.randint(-90, 90)
                out += b"PA%d,%d;" % (x, y)
            out += b"PU;"
    out += b"PA0,0;SP0;"
    return bytes(out)


def driver_output(rng, size, run_together):
    out = bytearray(b"\x1b.(;\x1b.I81;;17:\x1b.N;19:" if not run_together else b"\x03")
    out += b"INCA2IP0,0,10300,7650DI0,1SP2VS" if run_together else b"IN;SC;PU;SP1;LT;VS36;"
    shapes = [
        b"PU%d,%d;PD;AA%d,%d,%d;PU;", b"PU%d,%d;AR%d,%d,%d;", b"PA%d,%d;CI%d;", b"PA%d,%d;EW%d,%d,%d;",
        b"PA%d,%d;WG%d,%d,%d;", b"PA%d,%d;RA%d,%d;ER%d,%d;", b"PU%d,%d;PD;AT%d,%d,%d,%d;PU;",
        b"PA%d,%d;FT3,%d,45;RR%d,%d;", b"PA%d,%d;LT%d,%d;PD%d,%d;PU;", b"DT*;PA%d,%d;LBSHEET %d*%d",
        b"PU%d,%d;RO90;PD%d,%d;RO0;",
    ]
    while len(out) < size - 80:
        shape = rng.choice(shapes)
        args = tuple(rng.randint(-500, 9000) if i < 2 else rng.randint(-720, 720)
                     for i in range(shape.count(b"%d")))
        piece = shape % args
        if run_together:
            piece = piece.replace(b";", b"")
            piece = piece.replace(b"PU", b"PAPU", 1) if rng.random() < 0.3 else piece
        out += piece
    out += b"PUSP0" if run_together else b"PU;SP0;"
    return bytes(out)


def hand_written(rng):
    lines = [b"IN;", b"SP1;", b"PA 1500,1500;", b"PD;", b"PA 1500,3000 3000,3000;", b"PA 3000,1500",
             b"1500,1500;", b"PU;", b"PA 2000,2000 2500;", b"  PD 2500 , 2500 ;", b"PU;SP0;"]
    rng.shuffle(lines[5:9])
    return b"\n".join(lines) + b"\n"


def line_per_command(rng, size):
    """Space-separated parameters, one command a line, decimals, line types and pen widths per pen."""
    lines = [b"PS 11440 7700", b"IP 0 0 11440 7700", b"IW", b"SC -5720 5720 -3850 3850", b"NP8;"]
    for pen in range(1, 5):
        lines.append(b"PW %.2f, %d;" % (rng.choice([0.13, 0.25, 0.35, 0.5]), pen))
    while sum(len(l) + 1 for l in lines) < size - 40:
        r = rng.random()
        if r < 0.15:
            lines.append(b"SP%d" % rng.randint(1, 4))
            lines.append(b"LT" if rng.random() < 0.5 else b"LT%d %.6f" % (rng.randint(1, 6), rng.uniform(0.1, 4)))
        else:
            x, y = rng.uniform(-5720, 5720), rng.uniform(-3850, 3850)
            lines.append(b"PUPA%.2f %.2f" % (x, y))
            for _ in range(rng.randint(1, 6)):
                x, y = x + rng.uniform(-600, 600), y + rng.uniform(-600, 600)
                lines.append(b"PDPA%.2f %.2f" % (x, y))
    lines += [b"SP0", b""]
    return b"\n".join(lines)


def fill_sheet(rng, size):
    """Polygons in polygon mode with relative decimal edges, fill types, edge and fill, window and labels."""
    out = bytearray(b"INPS20000,20000\nIW2000,2000,17000,16000\nPU2001,2001\nEA16999,15999\n")
    while len(out) < size - 200:
        out += b"FT%d,%d,%d\nPW0.3,1\nSP1\nPA\nPU%d,%d\nPR\nPU0,1600\nPM0\n" % (
            rng.choice([1, 3, 4]), rng.choice([50, 100, 200]), rng.choice([0, 30, 45, 60]), rng.randint(2000, 16000),
            rng.randint(2000, 15000))
        for _ in range(rng.randint(3, 6)):
            out += b"PD%.6f,%.8f\n" % (rng.uniform(-2800, 2800), rng.uniform(-2800, 2800))
        out += b"PM1\nPU0,-3200\n"
        for _ in range(rng.randint(3, 5)):
            out += b"PD%.6f,%.8f\n" % (rng.uniform(-2800, 2800), rng.uniform(-2800, 2800))
        out += b"PM2\nSI0.1,0.2\nPU533,0\nLB%d\x03\nFP\nEP\n" % rng.randint(1, 99)
    out += b"PA\nSP0\n"
    return bytes(out)


def cad_run_together(rng, size):
    """An HP-GL/2 sheet with no separators: scaling by IR, user line types, merge control, PE polylines."""
    out = bytearray(b"\x1bE\x1b%0BBPINPS11056,7977ECRO90IP0,0,1016,-1016IR0,100SC0,300,0,300LA1,4,2,4")
    out += b"UL6,40,12,12,12,12,12MC0TR1SP1PUPA0,0PW0.254000SP1"
    while len(out) < size - 30:
        if rng.random() < 0.1:
            out += b"SP%dPW%.6f" % (rng.randint(1, 8), rng.choice([0.254, 0.35, 0.5]))
        out += pe_polyline(rng, (rng.randint(0, 300), rng.randint(0, 300)), rng.randint(2, 12))
    # The last polyline runs straight into the next mnemonic, whose letters PE reads as digits.
    out = out[:-1] + b"PUSP0;PG;\x1b%0A\x1bE"
    return bytes(out)


def float_polylines(rng, size):
    """Coordinates written with six decimals, PA switches between figures, trailing commas, CA and DF."""
    out = bytearray(b"DF;IN;SP1;CA7;SP1;PA;")
    while len(out) < size - 80:
        x, y = rng.uniform(0, 10000), rng.uniform(0, 7000)
        out += b"PU%.6f,%.6f;PD" % (x, y)
        for _ in range(rng.randint(2, 20)):
            x, y = x + rng.uniform(-200, 200), y + rng.uniform(-200, 200)
            out += b"%.6f,%.6f," % (x, y)
        out += b";PA;" if rng.random() < 0.5 else b";"
    out += b"PU;SP0;"
    return bytes(out)


def main():
    rng = random.Random(20261224)
    seeds = {
        "shaped-cad-sheet-2k.plt": cad_sheet(rng, 2000, wrapped=False),
        "shaped-cad-sheet-9k.plt": cad_sheet(rng, 9000, wrapped=True),
        "shaped-cad-sheet-30k.plt": cad_sheet(rng, 30000, wrapped=False),
        "shaped-cad-sheet-60k.plt": cad_sheet(rng, 60000, wrapped=True),
        "shaped-instrument-5k.plt": instrument_plot(rng, 5000, initialised=True, curves=False),
        "shaped-instrument-10k-no-in.plt": instrument_plot(rng, 10000, initialised=False, curves=False),
        "shaped-instrument-16k-curves.plt": instrument_plot(rng, 16000, initialised=True, curves=True),
        "shaped-instrument-50k.plt": instrument_plot(rng, 50000, initialised=True, curves=False),
        "shaped-pen-plotter-20k.plt": pen_plotter_job(rng, 20000),
        "shaped-pen-plotter-64k.plt": pen_plotter_job(rng, 65000),
        "shaped-driver-3k.plt": driver_output(rng, 3000, run_together=False),
        "shaped-driver-4k-run-together.plt": driver_output(rng, 4500, run_together=True),
        "shaped-driver-12k.plt": driver_output(rng, 12000, run_together=False),
        "shaped-hand-written.plt": hand_written(rng),
        "shaped-line-per-command-6k.plt": line_per_command(rng, 6000),
        "shaped-line-per-command-40k.plt": line_per_command(rng, 40000),
        "shaped-fill-sheet-4k.plt": fill_sheet(rng, 4000),
        "shaped-fill-sheet-20k.plt": fill_sheet(rng, 20000),
        "shaped-cad-run-together-3k.plt": cad_run_together(rng, 3000),
        "shaped-cad-run-together-25k.plt": cad_run_together(rng, 25000),
        "shaped-float-polylines-8k.plt": float_polylines(rng, 8000),
        "shaped-float-polylines-45k.plt": float_polylines(rng, 45000),
    }
    for name, data in seeds.items():
        assert len(data) <= 65536, name
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
