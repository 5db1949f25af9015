#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets dorvane-review's losses beside gnubg's for the same moves (the output of
# review_vs_gnubg.py) and prints: each player's mean loss by both judges, the
# Spearman rank correlation of the per-move losses, how often the two agree on
# which moves are errors (a loss of 0.04 or more), and where they disagree most.
#   review_compare.py REVIEW.txt GNUBG.txt
import re
import sys
from collections import defaultdict

ERROR = 0.04


def rangos(v):
    orden = sorted(range(len(v)), key=lambda i: v[i])
    r = [0.0] * len(v)
    i = 0
    while i < len(orden):
        j = i
        while j + 1 < len(orden) and v[orden[j + 1]] == v[orden[i]]:
            j += 1
        for k in range(i, j + 1):
            r[orden[k]] = (i + j) / 2.0 + 1
        i = j + 1
    return r


def spearman(x, y):
    if len(x) < 3:
        return float("nan")
    rx, ry = rangos(x), rangos(y)
    n = len(x)
    mx, my = sum(rx) / n, sum(ry) / n
    sxy = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sxx = sum((a - mx) ** 2 for a in rx)
    syy = sum((b - my) ** 2 for b in ry)
    # nan when one judge gives every move the same loss (the Expert's own moves, by the review).
    return sxy / (sxx * syy) ** 0.5 if sxx > 0 and syy > 0 else float("nan")


linea = re.compile(r'^game=(\d+) move=(\d+) side=(\w+) player="([^"]*)" dice=(\d+) played="([^"]*)" '
                   r'best="([^"]*)" loss=([0-9.]+) mark=(\w+)$')
nuestros = {}
archivo = None
for l in open(sys.argv[1]):
    l = l.rstrip("\n")
    if l.startswith("# ") and not l.startswith("# all "):
        archivo = l[2:].split(" a=")[0]
        continue
    m = linea.match(l)
    if m:
        g, k, side, player, dice, played, best, loss, mark = m.groups()
        nuestros[(archivo, int(g), int(k))] = dict(side=side, player=player, dice=dice, played=played, best=best,
                                                   loss=float(loss), mark=mark)
suyos = {}
for l in open(sys.argv[2]):
    p = l.split()
    if len(p) == 12 and p[0] == "GNUBG":
        suyos[(p[1], int(p[2]), int(p[3]))] = dict(dice=p[4], plays=int(p[5]),
                                                    loss=None if p[6] == "-" else float(p[6]), contact=p[7] == "1",
                                                    best=p[8].replace("_", " "), antes=p[9], despues=p[10],
                                                    hueco=float(p[11]))


def jugar(antes, texto):
    # Plays a move written in the notation ("13/7*/1 8/5(2) bar/22 6/off") on a
    # position as review_vs_gnubg.py writes it; the position after, alike.
    propio, otro = [[int(x) for x in lado.split(",")] for lado in antes.split("|")]
    for ficha in texto.split():
        veces = 1
        m = re.match(r"^(.*)\((\d+)\)$", ficha)
        if m:
            ficha, veces = m.group(1), int(m.group(2))
        puntos = [25 if x == "bar" else 0 if x == "off" else int(x) for x in ficha.replace("*", "").split("/")]
        for _ in range(veces):
            for a, b in zip(puntos, puntos[1:]):
                propio[a - 1] -= 1
                if b > 0:
                    propio[b - 1] += 1
                    if otro[24 - b] == 1:
                        otro[24 - b] = 0
                        otro[24] += 1
    return ",".join(map(str, propio)) + "|" + ",".join(map(str, otro))

pares = []
sin, dados, forzadas = 0, 0, 0
for clave, o in nuestros.items():
    s = suyos.get(clave)
    if s is None or s["loss"] is None:
        sin += 1
        continue
    if s["dice"] != o["dice"]:
        dados += 1
        continue
    if o["mark"] == "forced" or s["plays"] <= 1:
        forzadas += 1
        continue
    pares.append((clave, o, s))

print("moves reviewed %d, compared %d (forced %d, not matched %d, dice differ %d)"
      % (len(nuestros), len(pares), forzadas, sin, dados))


def resumen(titulo, ps):
    if not ps:
        return
    x = [o["loss"] for _, o, _ in ps]
    y = [s["loss"] for _, _, s in ps]
    ambos = sum(1 for a, b in zip(x, y) if a >= ERROR and b >= ERROR)
    solo_n = sum(1 for a, b in zip(x, y) if a >= ERROR and b < ERROR)
    solo_g = sum(1 for a, b in zip(x, y) if a < ERROR and b >= ERROR)
    ninguno = len(x) - ambos - solo_n - solo_g
    acuerdo = (ambos + ninguno) / len(x)
    # Cohen's kappa: agreement beyond what two judges marking at these rates would reach by chance.
    pn, pg = (ambos + solo_n) / len(x), (ambos + solo_g) / len(x)
    azar = pn * pg + (1 - pn) * (1 - pg)
    kappa = (acuerdo - azar) / (1 - azar) if azar < 1 else float("nan")
    mismo = sum(1 for _, o, s in ps if o["loss"] == 0 and s["loss"] == 0)
    # The same best move, where gnubg's best is clear (its second best 0.01 or more behind).
    claras = [(o, s) for _, o, s in ps if s["hueco"] >= 0.01]
    mejor = sum(1 for o, s in claras if jugar(s["antes"], o["best"]) == s["despues"])
    # Disagreements near the line: the other judge still finds the move doubtful.
    cerca = sum(1 for a, b in zip(x, y) if (a >= ERROR) != (b >= ERROR) and min(a, b) >= ERROR / 2)
    rho = spearman(x, y)
    print("%-22s n=%5d spearman=%s errors: agree=%.3f kappa=%.3f both=%d dorvane_only=%d gnubg_only=%d "
          "neither=%d (of the disagreements %d near the line); the same best move %s; "
          "both name the move played best %.3f; "
          "mean loss dorvane=%.4f gnubg=%.4f"
          % (titulo, len(x), "n/a" if rho != rho else "%.3f" % rho, acuerdo, kappa, ambos, solo_n, solo_g, ninguno, cerca,
             "%.3f of %d clear" % (mejor / len(claras), len(claras)) if claras else "n/a", mismo / len(x),
             sum(x) / len(x), sum(y) / len(y)))


resumen("all moves", pares)
resumen("contact", [p for p in pares if p[2]["contact"]])
resumen("race", [p for p in pares if not p[2]["contact"]])
por = defaultdict(list)
for p in pares:
    por[p[1]["player"]].append(p)
for jugador in sorted(por, key=lambda j: -sum(o["loss"] for _, o, _ in por[j]) / len(por[j])):
    resumen("player " + jugador, por[jugador])
# Either judge above zero: the ties at zero (both name the move played best) left out.
resumen("either loss > 0", [p for p in pares if p[1]["loss"] > 0 or p[2]["loss"] > 0])

print("largest disagreements (file game move dice played | dorvane best loss | gnubg best loss):")
peores = sorted(pares, key=lambda p: -abs(p[1]["loss"] - p[2]["loss"]))[:15]
for clave, o, s in peores:
    print("  %s %d %d %s %s: %s | %s %.4f | %s %.4f%s" % (clave[0].split("/")[-2] + "/" + clave[0].split("/")[-1],
          clave[1], clave[2], o["player"], o["dice"], o["played"], o["best"], o["loss"], s["best"], s["loss"],
          "" if s["contact"] else " (race)"))
