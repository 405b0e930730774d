/*
 * Holds the fixed list of element buttons as a constexpr array in static storage and hands it out
 * through elementTable(). Each entry ties a button's control name to its place in the grid, given
 * as a row and a column, to its family and to its display texts. Entries run row by row and left
 * to right: periods 1 to 7 first, then the lanthanide and actinide rows that stand beneath them.
 * Nothing here changes at run time, so the table can be read at any time and in any order;
 * ElementCatalogue walks it once, in its constructor, to build its records keyed by control name.
 */
#include "element_table.h"

#include <array>

namespace molvara {

namespace {

using enum Family;
// La and Ac name the two f-block grid rows, 8 and 9, and are short enough that the row column of
// the table below lines up with the period numbers 1 to 7. Each of those two rows fills columns 4
// to 18, fifteen entries apiece. Periods 6 and 7 have no entry in column 3 and go straight from
// column 2 to column 4.
constexpr int La = LanthanideRow;
// Like La, Ac is only an alias. Changing ActinideRow in element_table.h moves every actinide entry
// with it, because none of them writes the number out.
constexpr int Ac = ActinideRow;

// clang-format off
constexpr std::array<ElementEntry, 118> Elements{{
    {"Command1",    1,  1, AlkaliMetal,        "H",   "Hydrogen"},
    {"Command23",   1, 18, NobleGas,           "He",  "Helium"},

    {"Command21",   2,  1, AlkaliMetal,        "Li",  "Lithium"},
    {"Command20",   2,  2, AlkalineEarthMetal, "Be",  "Beryllium"},
    {"Command39",   2, 13, OtherNonMetal,      "B",   "Boron"},
    {"Command38",   2, 14, OtherNonMetal,      "C",   "Carbon"},
    {"Command37",   2, 15, OtherNonMetal,      "N",   "Nitrogen"},
    {"Command34",   2, 16, OtherNonMetal,      "O",   "Oxygen"},
    {"Command33",   2, 17, Halogen,            "F",   "Fluorine"},
    {"Command30",   2, 18, NobleGas,           "Ne",  "Neon"},

    {"Command19",   3,  1, AlkaliMetal,        "Na",  "Sodium"},
    {"Command13",   3,  2, AlkalineEarthMetal, "Mg",  "Magnesium"},
    {"Command40",   3, 13, OtherMetal,         "Al",  "Aluminium"},
    {"Command36",   3, 14, OtherNonMetal,      "Si",  "Silicon"},
    {"Command35",   3, 15, OtherNonMetal,      "P",   "Phosphorus"},
    {"Command32",   3, 16, OtherNonMetal,      "S",   "Sulphur"},
    {"Command31",   3, 17, Halogen,            "Cl",  "Chlorine"},
    {"Command25",   3, 18, NobleGas,           "Ar",  "Argon"},

    {"Command18",   4,  1, AlkaliMetal,        "K",   "Potassium"},
    {"Command12",   4,  2, AlkalineEarthMetal, "Ca",  "Calcium"},
    {"Command7",    4,  3, TransitionMetal,    "Sc",  "Scandium"},
    {"Command5",    4,  4, TransitionMetal,    "Ti",  "Titanium"},
    {"Command4",    4,  5, TransitionMetal,    "V",   "Vanadium"},
    {"Command3",    4,  6, TransitionMetal,    "Cr",  "Chromium"},
    {"Command46",   4,  7, TransitionMetal,    "Mn",  "Manganese"},
    {"Command45",   4,  8, TransitionMetal,    "Fe",  "Iron"},
    {"Command44",   4,  9, TransitionMetal,    "Co",  "Cobalt"},
    {"Command43",   4, 10, TransitionMetal,    "Ni",  "Nickel"},
    {"Command42",   4, 11, TransitionMetal,    "Cu",  "Copper"},
    {"Command2",    4, 12, TransitionMetal,    "Zn",  "Zinc"},
    {"Command41",   4, 13, OtherMetal,         "Ga",  "Gallium"},
    {"Command29",   4, 14, OtherMetal,         "Ge",  "Germanium"},
    {"Command28",   4, 15, OtherNonMetal,      "As",  "Arsenic"},
    {"Command27",   4, 16, OtherNonMetal,      "Se",  "Selenium"},
    {"Command26",   4, 17, Halogen,            "Br",  "Bromine"},
    {"Command24",   4, 18, NobleGas,           "Kr",  "Krypton"},

    {"Command17",   5,  1, AlkaliMetal,        "Rb",  "Rubidium"},
    {"Command11",   5,  2, AlkalineEarthMetal, "Sr",  "Strontium"},
    {"Command6",    5,  3, TransitionMetal,    "Y",   "Yttrium"},
    {"Command22",   5,  4, TransitionMetal,    "Zr",  "Zirconium"},
    {"Command82",   5,  5, TransitionMetal,    "Nb",  "Niobium"},
    {"Command81",   5,  6, TransitionMetal,    "Mo",  "Molybdenum"},
    {"Command80",   5,  7, TransitionMetal,    "Tc",  "Technetium"},
    {"Command79",   5,  8, TransitionMetal,    "Ru",  "Ruthenium"},
    {"Command78",   5,  9, TransitionMetal,    "Rh",  "Rhodium"},
    {"Command77",   5, 10, TransitionMetal,    "Pd",  "Palladium"},
    {"Command76",   5, 11, TransitionMetal,    "Ag",  "Silver"},
    {"Command75",   5, 12, TransitionMetal,    "Cd",  "Cadmium"},
    {"Command74",   5, 13, OtherMetal,         "In",  "Indium"},
    {"Command73",   5, 14, OtherMetal,         "Sn",  "Tin"},
    {"Command72",   5, 15, OtherMetal,         "Sb",  "Antimony"},
    {"Command71",   5, 16, OtherNonMetal,      "Te",  "Tellurium"},
    {"Command70",   5, 17, Halogen,            "I",   "Iodine"},
    {"Command69",   5, 18, NobleGas,           "Xe",  "Xenon"},

    {"Command16",   6,  1, AlkaliMetal,        "Cs",  "Cesium"},
    {"Command10",   6,  2, AlkalineEarthMetal, "Ba",  "Barium"},
    {"Command67",   6,  4, TransitionMetal,    "Hf",  "Hafnium"},
    {"Command66",   6,  5, TransitionMetal,    "Ta",  "Tantalum"},
    {"Command65",   6,  6, TransitionMetal,    "W",   "Tungsten"},
    {"Command64",   6,  7, TransitionMetal,    "Re",  "Rhenium"},
    {"Command63",   6,  8, TransitionMetal,    "Os",  "Osmium"},
    {"Command62",   6,  9, TransitionMetal,    "Ir",  "Iridium"},
    {"Command61",   6, 10, TransitionMetal,    "Pt",  "Platinum"},
    {"Command60",   6, 11, TransitionMetal,    "Au",  "Gold"},
    {"Command59",   6, 12, TransitionMetal,    "Hg",  "Mercury"},
    {"Command58",   6, 13, OtherMetal,         "Tl",  "Thallium"},
    {"Command57",   6, 14, OtherMetal,         "Pb",  "Lead"},
    {"Command56",   6, 15, OtherMetal,         "Bi",  "Bismuth"},
    {"Command55",   6, 16, OtherMetal,         "Po",  "Polonium"},
    {"Command54",   6, 17, Halogen,            "At",  "Astatine"},
    {"Command53",   6, 18, NobleGas,           "Rn",  "Radon"},

    {"Command15",   7,  1, AlkaliMetal,        "Fr",  "Francium"},
    {"Command9",    7,  2, AlkalineEarthMetal, "Ra",  "Radium"},
    {"Command51",   7,  4, TransitionMetal,    "Rf",  "Rutherfordium"},
    {"Command50",   7,  5, TransitionMetal,    "Db",  "Dubnium"},
    {"Command49",   7,  6, TransitionMetal,    "Sg",  "Seaborgium"},
    {"Command48",   7,  7, TransitionMetal,    "Bh",  "Bohrium"},
    {"Command47",   7,  8, TransitionMetal,    "Hs",  "Hassium"},
    {"Command133",  7,  9, TransitionMetal,    "Mt",  "Meitnerium"},
    {"Command132",  7, 10, TransitionMetal,    "Ds",  "Darmstadtium"},
    {"Command131",  7, 11, TransitionMetal,    "Rg",  "Roentgenium"},
    {"Command130",  7, 12, TransitionMetal,    "Cn",  "Copernicium"},
    {"Command129",  7, 13, OtherMetal,         "Nh",  "Nihonium"},
    {"Command128",  7, 14, OtherMetal,         "Fl",  "Flerovium"},
    {"Command127",  7, 15, OtherMetal,         "Mc",  "Moscovium"},
    {"Command126",  7, 16, OtherMetal,         "Lv",  "Livermorium"},
    {"Command125",  7, 17, Halogen,            "Ts",  "Tennessine"},
    {"Command124",  7, 18, NobleGas,           "Og",  "Oganesson"},

    {"Command123", La,  4, Lanthanide,         "La",  "Lanthanum"},
    {"Command122", La,  5, Lanthanide,         "Ce",  "Cerium"},
    {"Command121", La,  6, Lanthanide,         "Pr",  "Praseodymium"},
    {"Command120", La,  7, Lanthanide,         "Nd",  "Neodymium"},
    {"Command119", La,  8, Lanthanide,         "Pm",  "Promethium"},
    {"Command118", La,  9, Lanthanide,         "Sm",  "Samarium"},
    {"Command117", La, 10, Lanthanide,         "Eu",  "Europium"},
    {"Command116", La, 11, Lanthanide,         "Gd",  "Gadolinium"},
    {"Command115", La, 12, Lanthanide,         "Tb",  "Terbium"},
    {"Command114", La, 13, Lanthanide,         "Dy",  "Dysprosium"},
    {"Command113", La, 14, Lanthanide,         "Ho",  "Holmium"},
    {"Command112", La, 15, Lanthanide,         "Er",  "Erbium"},
    {"Command111", La, 16, Lanthanide,         "Tm",  "Thulium"},
    {"Command14",  La, 17, Lanthanide,         "Yb",  "Ytterbium"},
    {"Command110", La, 18, Lanthanide,         "Lu",  "Lutetium"},

    {"Command109", Ac,  4, Actinide,           "Ac",  "Actinium"},
    {"Command108", Ac,  5, Actinide,           "Th",  "Thorium"},
    {"Command107", Ac,  6, Actinide,           "Pa",  "Protactinium"},
    {"Command106", Ac,  7, Actinide,           "U",   "Uranium"},
    {"Command105", Ac,  8, Actinide,           "Np",  "Neptunium"},
    {"Command104", Ac,  9, Actinide,           "Pu",  "Plutonium"},
    {"Command103", Ac, 10, Actinide,           "Am",  "Americium"},
    {"Command102", Ac, 11, Actinide,           "Cm",  "Curium"},
    {"Command101", Ac, 12, Actinide,           "Bk",  "Berkelium"},
    {"Command100", Ac, 13, Actinide,           "Cf",  "Californium"},
    {"Command99",  Ac, 14, Actinide,           "Es",  "Einsteinium"},
    {"Command98",  Ac, 15, Actinide,           "Fm",  "Fermium"},
    {"Command97",  Ac, 16, Actinide,           "Md",  "Mendelevium"},
    {"Command96",  Ac, 17, Actinide,           "No",  "Nobelium"},
    {"Command8",   Ac, 18, Actinide,           "Lr",  "Lawrencium"},
}};
// clang-format on

} // namespace

// Returns a view of the whole array, not a copy. The span points at Elements, which lasts for the
// program's whole run, so callers may keep it and the pointers inside each entry. Its length is
// the array's, 118, the same as ElementCount, and its order is the array's: row by row and left to
// right. The array is declared with that length, so writing more than 118 entries fails to
// compile. Writing fewer would still compile and would leave the remaining entries
// value-initialised, with null keys and texts.
std::span<const ElementEntry> elementTable()
{
    // The std::array converts to the span implicitly. The span is read-only because Elements is
    // constexpr and therefore const.
    return Elements;
}

} // namespace molvara
