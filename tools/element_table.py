#!/usr/bin/env python3
"""Writes src/catalogue/element_table.cpp from the element data in data/elements/.

Usage: tools/element_table.py           rewrite the table
       tools/element_table.py --check   exit 1 if the committed table is not what the tool writes

data/elements/buttons.tsv lists the element buttons in grid order: the button's control name, the
element's atomic number, its grid cell and family, and the symbol and name the button shows.
data/elements/elements.tsv is the reference data set (its sources are in README.md beside it).
Every value is written in the catalogue's text conventions; the ten records that were given in full
keep their texts.
"""
import re
import sys
import unicodedata
from decimal import Decimal, ROUND_HALF_EVEN
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "src/catalogue/element_table.cpp"
TABLE_HEADER = ROOT / "src/catalogue/element_table.h"
FACTS = ROOT / "data/elements/elements.tsv"
BUTTONS = ROOT / "data/elements/buttons.tsv"

GIVEN = {  # atomic number: fields 1-10 and 13, as given in full
    1: [": 01 ", ": 1.0079 ", ": -259.14 ", ": -252.87", ": 2.2 ", ": 0.084 ", ": 0.00001 ", ": 13.598 ",
        ": 1,-1", ": 1 s1 ", "Henry Cavendish in 1766"],
    2: [": 2", ": 4.0026", ": -272.2", ": -268.93", ": -", ": 0.17", ": 0.92", ": 24.587", ": +1 (gas) ",
        ": 1 s2 ", " Sir William Ramsay, Nils Langlet, P.T. Cleve in 1895"],
    56: [": 56 ", ": 137.33 ", ": 725", ": 1640", ": 1.0", ": 3.65 ", ": 1.35", ": 5.212 ", ": 2 ", ": 6 s2 ",
         " Carl Wilhelm Scheele in 1774"],
    27: [": 27 ", ": 58.933 ", ": 1495", ": 2870", ": 1.7 ", ": 8.87", ": 0.74 ", ": 7.86 ", ": 1,2",
         ": 3 d7 4 s2 ", " Anonymous"],
    6: [": 6", ": 12.011 ", ": 3367", ": 4827", ": 2.5 ", ": 2.267", ": 0.15 ", ": 11.260", ": -4,2,4 ",
        ": 2 s2 2 p2 ", " Anonymous"],
    83: [": 83", ": 208.98 ", ": 271.3", ": 1560", ": 1.7", ": 9.80", ": 0.65", ": 7.289", ": -3,3,5 ",
         ": 5 d10 6 s2 6 p3 ", " Anonymous"],
    71: [": 71 ", ": 174.97 ", ": 1663", ": 3395", ": 1.1 ", ": 9.84", ": 0.85 ", ": 5.4259", ": 3 ",
         ": (4f)14 (5d)1 (6s)2", " Georges Urbain in 1907"],
    89: [": 89 ", ": 227.03", ": 1050", ": 3200", ": 1.0 ", ": 10.07", ": 1.11", ": 5.17", ": 3 ", ":  ",
         " Andre Debierne in 1899"],
    110: [": 110", ": 272 ", ":  -", ": -", ": - ", ": -", ": -", ": - ", ": 2,4 ", ": - ", " GSI Darmstadt in 1994"],
    118: [": 118 ", ": - ", ":  -", ": -", ": - ", ": -", ": -", ": - ", ": 2,4", ": -",
          " Dubna and Livermore in 2002"],
}

# The laboratories credited by IUPAC, in plain words.
LABORATORIES = {
    104: "Berkeley and Dubna", 105: "Berkeley and Dubna", 106: "Berkeley and Livermore",
    107: "GSI Darmstadt", 108: "GSI Darmstadt", 109: "GSI Darmstadt", 111: "GSI Darmstadt",
    112: "GSI Darmstadt", 113: "RIKEN", 114: "Dubna and Livermore", 115: "Dubna, Livermore and Oak Ridge",
    116: "Dubna and Livermore", 117: "Dubna, Livermore and Oak Ridge",
}

# Where the primary source's credit is a known quirk of it, the better one. Be and Pt are named as
# Periodic-Table-JSON (CC BY-SA 3.0) names them: no source under a permissive licence used here
# names anyone else than mendeleev does (data/elements/README.md, "Licences").
DISCOVERERS = {
    4: "Louis Nicolas Vauquelin",  # PTJ; Woehler and Bussy isolated it in 1828
    78: "Antonio de Ulloa",  # PTJ
    99: "Argonne, Los Alamos and Berkeley",  # "U of Calif" in plain words
    100: "Argonne, Los Alamos and Berkeley",
}

# The values of elements.tsv that come from Periodic-Table-JSON (CC BY-SA 3.0), each where
# mendeleev (MIT) has none: by column, the atomic numbers. The copyright file and the data's
# README name the same; the table is not written when the notes of elements.tsv say otherwise.
FROM_PTJ = {
    "melting_c": {2},  # not shown: helium's record is kept as given
    "boiling_c": {61, 85, 87, 88, 91, 93, 95, 96, 97, 98, 99},  # 91 not shown: kept blank as given
}
# Every Allred-Rochow electronegativity is pylada-light's (GPL-3.0), from WebElements: mendeleev
# stores none. The program shows those of the records not kept as given, but for noble gases.
CREDITS = {102: " Dubna in 1965"}  # the Transfermium Working Group's credit

ALKALI = {3, 11, 19, 37, 55, 87}
NOBLE_GASES = {2, 10, 18, 36, 54, 86}
PLAIN_NOTATION_LIMIT = 54  # periods 1 to 5


def ascii_text(text):
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()


def significant(value, digits=5):
    """Rounds to `digits` significant figures without adding digits the source did not give."""
    d = Decimal(value)
    exponent = d.adjusted() - digits + 1
    if d.as_tuple().exponent >= exponent:
        return value
    return str(d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_EVEN))


def gas_density_at_20c(value):
    converted = Decimal(value) * Decimal("298.15") / Decimal("293.15")
    digits = max(3, len(Decimal(value).normalize().as_tuple().digits))
    return significant(str(converted), digits)


def configuration(number, outer):
    if 89 <= number <= 103:
        return " "  # the empty configuration: colon and two blanks
    if number >= 104:
        return "-"
    shells = [s for s in outer.split() if not s.startswith("[")]
    parsed = [re.fullmatch(r"(\d)([spdf])(\d+)", s).groups() for s in shells]
    if 57 <= number <= 71:
        return " ".join(f"({n}{l}){c}" for n, l, c in parsed)
    if 72 <= number <= 80:
        rest = [p for p in parsed if p[:2] != ("4", "f")]
        prefix = "4 f14 " if number == 72 else "4f14 "
        return prefix + " ".join(f"{n} {l}{c}" for n, l, c in rest)
    parsed = [p for p in parsed if p[:2] != ("4", "f")]
    return " ".join(f"{n} {l}{c}" for n, l, c in parsed)


def inventor(number, names, year, notes):
    if number in CREDITS:
        return CREDITS[number]
    names = DISCOVERERS.get(number, names)
    if number in LABORATORIES:
        return f" {LABORATORIES[number]} in {year}"
    if not names:
        return " Anonymous " if number == 26 else " Anonymous"
    names = ascii_text(names)
    text = f" {names} in {year}"
    if len(text) > 56:  # keep it to two lines of the panel: surnames only
        surnames = [n.replace(" Jr.", "").strip().split()[-1] for n in names.split(",")]
        text = f" {', '.join(surnames)} in {year}"
    return text


def facts(row):
    n = int(row["number"])
    if n in GIVEN:
        return GIVEN[n]
    heavy = n >= 104
    mass = "-" if n >= 111 else (row["atomic_mass"] if "." not in row["atomic_mass"]
                                  else significant(row["atomic_mass"]))
    melting = " -" if heavy else (row["melting_c"] or "-")
    boiling = "-" if heavy else (row["boiling_c"] or "-")
    if n == 91:
        boiling = " "
    electronegativity = "-" if heavy or n in NOBLE_GASES else (row["en_allred_rochow"] or "-")
    density = row["density"]
    if heavy or not density or re.search(r"density: [^;]*(theoretical|estimate)", row["notes"]):
        density = "-"
    elif row["density_unit"] == "g/L":
        density = gas_density_at_20c(density)
    radius = "-" if heavy else (row["ionic_radius_a"] or "-")
    ionisation = "-" if heavy else (significant(row["ionisation_ev"]) if row["ionisation_ev"] else "-")
    if n in ALKALI:
        oxidation = "01"
    elif n in NOBLE_GASES and n != 86:
        oxidation = "+1 (gas)"
    else:
        oxidation = row["oxidation_states"] or "-"
    config = configuration(n, row["electron_config_outer"])
    number = "03" if n == 3 else str(n)
    fields = [number, mass, melting, boiling, electronegativity, density, radius, ionisation, oxidation,
              config]
    return [": " + f for f in fields] + [inventor(n, row["discoverers"], row["discovery_year"], row["notes"])]


# The fields facts() gives, in its order (and GIVEN's); the button gives the symbol and the name.
FACT_FIELDS = ["AtomicNumber", "RelativeAtomicMass", "MeltingPoint", "BoilingPoint", "Electronegativity",
               "Density", "IonicRadius", "IonisationPotential", "OxidationStates", "ElectronConfiguration",
               "Inventor"]


def field_order():
    """The enumerators of ElementField in element_table.h: the order of each entry's texts."""
    source = re.sub(r"//[^\n]*", "", TABLE_HEADER.read_text(encoding="utf-8"))
    found = re.search(r"enum class ElementField\s*\{(.*?)\}", source, re.S)
    if not found:
        sys.exit(f"element_table.py: no enum class ElementField in {TABLE_HEADER.relative_to(ROOT)}")
    names = [name.split("=")[0].strip() for name in found.group(1).split(",")]
    names = [name for name in names if name]
    if names[-1:] != ["Count"]:
        sys.exit("element_table.py: ElementField must end with Count")
    return names[:-1]


def read_tsv(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


def symbol_has_trailing_blank(row, column):
    """Helium, groups 13 to 18 of periods 2 to 6 and the f-block rows write their symbol with a
    trailing blank, which nudges the panel's centred symbol half a blank to the left."""
    if row in ("lanthanides", "actinides"):
        return True
    row = int(row)
    return column == 18 if row == 1 else row <= 6 and column >= 13


FAMILIES = {
    "alkali metal": "AlkaliMetal", "alkaline earth metal": "AlkalineEarthMetal",
    "transition metal": "TransitionMetal", "other metal": "OtherMetal",
    "other non-metal": "OtherNonMetal", "halogen": "Halogen", "noble gas": "NobleGas",
    "lanthanide": "Lanthanide", "actinide": "Actinide",
}
ROWS = {"lanthanides": "La", "actinides": "Ac"}


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def check_sources(rows):
    """Stops where a value's note in elements.tsv and FROM_PTJ disagree on where it came from."""
    for column, numbers in FROM_PTJ.items():
        noted = {int(r["number"]) for r in rows if f"{column} from PTJ" in r["notes"]}
        if noted != numbers:
            sys.exit(f"element_table.py: elements.tsv notes {column} from PTJ for {sorted(noted)}, "
                     f"FROM_PTJ lists {sorted(numbers)}")


def table_source():
    facts_rows = read_tsv(FACTS)
    check_sources(facts_rows)
    facts_by_number = {int(r["number"]): r for r in facts_rows}
    order = field_order()
    known = set(FACT_FIELDS) | {"Symbol", "AtomicName"}
    if set(order) != known:
        sys.exit(f"element_table.py: ElementField names {sorted(set(order) - known)} that the tool does "
                 f"not write and lacks {sorted(known - set(order))}")
    rows = []
    for button in read_tsv(BUTTONS):
        column = int(button["column"])
        number = int(button["number"])
        symbol = button["symbol"] + (" " if symbol_has_trailing_blank(button["row"], column) else "")
        texts = facts(facts_by_number[number])
        by_field = dict(zip(FACT_FIELDS, texts, strict=True))
        by_field |= {"Symbol": symbol, "AtomicName": button["name"]}
        record = [by_field[field] for field in order]
        key = cpp_string(button["key"]) + ","
        row = ROWS.get(button["row"], button["row"]) + ","
        rows.append(f"    {{{key:<14}{row:>3} {column:2}, {FAMILIES[button['family']]},\n"
                    f"     {{{', '.join(cpp_string(t) for t in record)}}}}},")
    return HEADER + "\n".join(rows) + "\n" + FOOTER


HEADER = """// Written by tools/element_table.py from data/elements/: change the data or the tool, then run it.
#include "element_table.h"

namespace molvara {

namespace {

using enum Family;
constexpr int La = LanthanideRow;
constexpr int Ac = ActinideRow;

// clang-format off
constexpr std::array<ElementEntry, ElementCount> Elements{{
"""

FOOTER = """}};
// clang-format on

} // namespace

std::span<const ElementEntry, ElementCount> elementTable()
{
    return Elements;
}

} // namespace molvara
"""


def main():
    source = table_source()
    if sys.argv[1:] == ["--check"]:
        if TABLE.read_text(encoding="utf-8") != source:
            print(f"{TABLE.relative_to(ROOT)} is not what tools/element_table.py writes from "
                  "data/elements/: run the tool and commit its output", file=sys.stderr)
            return 1
        return 0
    TABLE.write_text(source, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
