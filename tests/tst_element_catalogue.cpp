/*
 * Checks the element catalogue against the element table: every table key must find its own
 * record, other names must find none, and each record's text must keep the padding and notation
 * conventions asserted field by field. Records are reached only through RecordForButton with the
 * entry's UTF-8 key. fieldsOf flattens a record into a string list in ElementField order, so whole
 * records can be compared and fields addressed by number. The entry's row, column and family drive
 * the checks on atomic numbers, symbol blanks, oxidation text and configuration patterns.
 */
#include "catalogue/element_catalogue.h"
#include "catalogue/element_table.h"
#include "periodic_rules.h"

#include <QRegularExpression>
#include <QTest>

using namespace molvara;

namespace {

// Collects ElementField(0) up to ElementFieldCount-1 in enum order, so field k below, counted from
// 1, is element k-1 of this list; the data rows show ten colon-led values followed by symbol, name
// and inventor.
QStringList fieldsOf(const ElementRecord& record)
{
    QStringList fields;
    for (int k = 1; k <= int(ElementFieldCount); ++k)
        fields << record.field(ElementField(k - 1));
    return fields;
}

} // namespace

class TestElementCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyElementButtonHasItsOwnRecord();
    void otherNamesHaveNone_data();
    void otherNamesHaveNone();
    void recordsGivenInFull_data();
    void recordsGivenInFull();
    void discoveriesFollowTheReference_data();
    void discoveriesFollowTheReference();
    void atomicNumbersMatchTheGridCells();
    void textConventionsHoldForEveryRecord();
    void superheavyElementsShowDashes();
    void configurationNotationFollowsTheBlock();
};

// A null record fails with the key as message, and a pointer already in seen means two keys share
// a record; 118 distinct pointers at the end therefore also fixes the number of table entries at
// 118.
void TestElementCatalogue::everyElementButtonHasItsOwnRecord()
{
    const ElementCatalogue catalogue;
    QSet<const ElementRecord*> seen;
    for (const ElementEntry& entry : elementTable()) {
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(entry.key));
        QVERIFY2(record, entry.key);
        QVERIFY(!seen.contains(record));
        seen.insert(record);
    }
    QCOMPARE(seen.size(), 118);
}

// Lookup must be exact: besides Command names with no record, a lowercase key, a key with a
// trailing blank, a name of another form and the empty string must all give null.
void TestElementCatalogue::otherNamesHaveNone_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Command52", "Command68", "Command83", "Command84", "Command87", "Command88",
                             "Command89", "Command90", "Command91", "Command92", "Command93", "Command94",
                             "Command95", "Command0", "Command134", "command44", "Command44 ", "Lb1", ""})
        QTest::addRow("%s", name) << QString::fromUtf8(name);
}

void TestElementCatalogue::otherNamesHaveNone()
{
    QFETCH(QString, name);
    QVERIFY(!ElementCatalogue().RecordForButton(name));
}

// Each row is a whole record compared string for string, so every blank counts: padding after the
// colon, the trailing blank of 'He ', the leading blank of most inventors, and hydrogen's inventor
// without one. Actinium's configuration is a colon and two blanks.
void TestElementCatalogue::recordsGivenInFull_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("fields");
    // clang-format off
    QTest::addRow("hydrogen") << "Command1" << QStringList{
        ": 01 ", ": 1.0079 ", ": -259.14 ", ": -252.87", ": 2.2 ", ": 0.084 ", ": 0.00001 ", ": 13.598 ", ": 1,-1", ": 1 s1 ", "H", "Hydrogen", "Henry Cavendish in 1766"};
    QTest::addRow("helium, discovered 1895") << "Command23" << QStringList{
        ": 2", ": 4.0026", ": -272.2", ": -268.93", ": -", ": 0.17", ": 0.92", ": 24.587", ": +1 (gas) ", ": 1 s2 ", "He ", "Helium", " Sir William Ramsay, Nils Langlet, P.T. Cleve in 1895"};
    QTest::addRow("barium") << "Command10" << QStringList{
        ": 56 ", ": 137.33 ", ": 725", ": 1640", ": 1.0", ": 3.65 ", ": 1.35", ": 5.212 ", ": 2 ", ": 6 s2 ", "Ba", "Barium", " Carl Wilhelm Scheele in 1774"};
    QTest::addRow("cobalt") << "Command44" << QStringList{
        ": 27 ", ": 58.933 ", ": 1495", ": 2870", ": 1.7 ", ": 8.87", ": 0.74 ", ": 7.86 ", ": 1,2", ": 3 d7 4 s2 ", "Co", "Cobalt", " Anonymous"};
    QTest::addRow("carbon") << "Command38" << QStringList{
        ": 6", ": 12.011 ", ": 3367", ": 4827", ": 2.5 ", ": 2.267", ": 0.15 ", ": 11.260", ": -4,2,4 ", ": 2 s2 2 p2 ", "C ", "Carbon", " Anonymous"};
    QTest::addRow("bismuth") << "Command56" << QStringList{
        ": 83", ": 208.98 ", ": 271.3", ": 1560", ": 1.7", ": 9.80", ": 0.65", ": 7.289", ": -3,3,5 ", ": 5 d10 6 s2 6 p3 ", "Bi ", "Bismuth", " Anonymous"};
    QTest::addRow("lutetium") << "Command110" << QStringList{
        ": 71 ", ": 174.97 ", ": 1663", ": 3395", ": 1.1 ", ": 9.84", ": 0.85 ", ": 5.4259", ": 3 ", ": (4f)14 (5d)1 (6s)2", "Lu ", "Lutetium", " Georges Urbain in 1907"};
    QTest::addRow("actinium") << "Command109" << QStringList{
        ": 89 ", ": 227.03", ": 1050", ": 3200", ": 1.0 ", ": 10.07", ": 1.11", ": 5.17", ": 3 ", ":  ", "Ac ", "Actinium", " Andre Debierne in 1899"};
    QTest::addRow("darmstadtium") << "Command132" << QStringList{
        ": 110", ": 272 ", ":  -", ": -", ": - ", ": -", ": -", ": - ", ": 2,4 ", ": - ", "Ds", "Darmstadtium", " GSI Darmstadt in 1994"};
    QTest::addRow("oganesson") << "Command124" << QStringList{
        ": 118 ", ": - ", ":  -", ": -", ": - ", ": -", ": -", ": - ", ": 2,4", ": -", "Og", "Oganesson", " Dubna and Livermore in 2002"};
    QTest::addRow("gallium keeps its blank") << "Command41" << QStringList{
        ": 31", ": 69.723", ": 29.76", ": 2229", ": 1.82", ": 5.91", ": 0.62", ": 5.9993", ": 3", ": 3 d10 4 s2 4 p1", "Ga ", "Gallium", " Paul Emile Lecoq de Boisbaudran in 1875"};
    // clang-format on
}

void TestElementCatalogue::recordsGivenInFull()
{
    QFETCH(QString, key);
    QFETCH(QStringList, fields);
    const ElementCatalogue catalogue;
    const ElementRecord* record = catalogue.RecordForButton(key);
    QVERIFY(record);
    QCOMPARE(fieldsOf(*record), fields);
}

void TestElementCatalogue::discoveriesFollowTheReference_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("inventor");
    // The years the reference corrected after a cross-check with independent data.
    QTest::addRow("yttrium: Gadolin's yttria") << "Command6"
                                               << " Johann Gadolin in 1794";
    QTest::addRow("neodymium: didymium separated") << "Command120"
                                                   << " C.F. Auer von Welsbach in 1885";
    QTest::addRow("nobelium: the Transfermium Working Group's credit") << "Command96"
                                                                       << " Dubna in 1965";
}

// Only the Inventor field is compared, leading blank included; the key must have a record, since
// the returned pointer is used at once.
void TestElementCatalogue::discoveriesFollowTheReference()
{
    QFETCH(QString, key);
    QFETCH(QString, inventor);
    QCOMPARE(ElementCatalogue().RecordForButton(key)->field(ElementField::Inventor), inventor);
}

void TestElementCatalogue::atomicNumbersMatchTheGridCells()
{
    const ElementCatalogue catalogue;
    QSet<int> numbers;
    for (const ElementEntry& entry : elementTable()) {
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(entry.key));
        // mid(1) drops the colon and trimmed the padding before toInt, so hydrogen's ': 01 ' reads
        // as 1; text toInt cannot read gives 0.
        const int number = record->field(ElementField::AtomicNumber).mid(1).trimmed().toInt();
        QVERIFY2(
            number == test::atomicNumberOfCell(entry.row, entry.column),
            qPrintable(QStringLiteral("%1 holds %2")
                           .arg(QString::fromUtf8(entry.key), record->field(ElementField::AtomicNumber))));
        numbers.insert(number);
    }
    // 118 distinct numbers with a minimum of 1 and a maximum of 118 leave exactly the numbers 1 to
    // 118, each once.
    QCOMPARE(numbers.size(), 118);
    QCOMPARE(*std::min_element(numbers.begin(), numbers.end()), 1);
    QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 118);
}

void TestElementCatalogue::textConventionsHoldForEveryRecord()
{
    // An optional minus, digits and an optional decimal part: '-259.14' and '2229' match, while
    // '1,2', '.5' and '1.' do not.
    const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    // Applied after the colon and trimming: '+1 (gas)', '01', a comma list of signed integers with
    // no blanks such as '-4,2,4', or a single dash.
    const QRegularExpression oxidation(QStringLiteral("^(\\+1 \\(gas\\)|01|-?\\d+(,-?\\d+)*|-)$"));
    // A leading blank, then either 'Anonymous' or letters, blanks, periods, commas, apostrophes
    // and hyphens ending in ' in ' and four digits, as ' Sir William Ramsay, Nils Langlet, P.T.
    // Cleve in 1895'.
    const QRegularExpression inventor(QStringLiteral("^ ([A-Za-z][A-Za-z .,'-]+ in \\d{4}|Anonymous)$"));
    const ElementCatalogue catalogue;
    for (const ElementEntry& entry : elementTable()) {
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(entry.key));
        const QStringList fields = fieldsOf(*record);
        const QString where = QString::fromUtf8(entry.key);
        for (int k = 1; k <= int(ElementFieldCount); ++k) {
            const QString& text = fields[k - 1];
            // Every character must be printable ASCII, 0x20 to 0x7E, which rejects tabs, line
            // breaks and accented letters.
            for (QChar c : text)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F,
                         qPrintable(where + QLatin1Char(' ') + text));
            QVERIFY2(!text.endsWith(QLatin1String("   ")), qPrintable(where + text));
            // Up to two trailing blanks pass above; here the first ten fields must begin with a
            // colon and every later field must not.
            QVERIFY2((k <= 10) == text.startsWith(QLatin1Char(':')), qPrintable(where + text));
        }
        // Numeric fields hold a number, or a dash where the value is unknown.
        for (int k : {1, 2, 3, 4, 5, 6, 7, 8}) {
            // mid(1) drops the colon; a dash marks an unknown value, and only the fourth field of
            // Command107 may be empty.
            const QString value = fields[k - 1].mid(1).trimmed();
            QVERIFY2(value == QLatin1String("-") || number.match(value).hasMatch() ||
                         (entry.key == QLatin1String("Command107") && k == 4 && value.isEmpty()),
                     qPrintable(QStringLiteral("%1 field %2: '%3'").arg(where).arg(k).arg(fields[k - 1])));
        }
        QVERIFY2(oxidation.match(record->field(ElementField::OxidationStates).mid(1).trimmed()).hasMatch(),
                 qPrintable(where + record->field(ElementField::OxidationStates)));
        // Hydrogen is skipped because its inventor text has no leading blank; 'Anonymous' with one
        // trailing blank is chopped to 'Anonymous' before matching.
        if (entry.key != QLatin1String("Command1"))
            QVERIFY2(inventor
                         .match(record->field(ElementField::Inventor).endsWith(QLatin1String("Anonymous "))
                                    ? record->field(ElementField::Inventor).chopped(1)
                                    : record->field(ElementField::Inventor))
                         .hasMatch(),
                     qPrintable(where + record->field(ElementField::Inventor)));
        // The trailing blank of a symbol marks helium, groups 13 to 18 of periods 2 to 6 and the f-block.
        const bool blank = entry.row >= LanthanideRow || (entry.row == 1 && entry.column == 18) ||
                           (entry.row >= 2 && entry.row <= 6 && entry.column >= 13);
        // Worked cases: helium at row 1, column 18 is 'He '; carbon at row 2, column 14 is 'C ';
        // gallium at row 4, column 13 is 'Ga '; barium at column 2 has no blank.
        QCOMPARE(record->field(ElementField::Symbol).endsWith(QLatin1Char(' ')), blank);
        // Alkali metals from lithium and the lighter noble gases share a fixed oxidation text.
        if (entry.family == Family::AlkaliMetal && entry.row > 1)
            QCOMPARE(record->field(ElementField::OxidationStates).trimmed(), QStringLiteral(": 01"));
        if (entry.family == Family::NobleGas && entry.row <= 5)
            QCOMPARE(record->field(ElementField::OxidationStates).trimmed(), QStringLiteral(": +1 (gas)"));
        // The '+1 (gas)' rule stops at row 5, leaving later noble gases free, as oganesson's ':
        // 2,4' shows, while every noble gas needs a dash for electronegativity.
        if (entry.family == Family::NobleGas)
            QCOMPARE(record->field(ElementField::Electronegativity).trimmed(), QStringLiteral(": -"));
    }
}

// From atomic number 104 to 118, fifteen elements, unknown values must be dashes and the inventor
// a laboratory with a year; checked counts them so that a shortfall fails.
void TestElementCatalogue::superheavyElementsShowDashes()
{
    const ElementCatalogue catalogue;
    int checked = 0;
    for (const ElementEntry& entry : elementTable()) {
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(entry.key));
        const int number = record->field(ElementField::AtomicNumber).mid(1).trimmed().toInt();
        if (number < 104)
            continue;
        ++checked;
        // The melting point keeps two blanks before its dash, unlike the fields compared after
        // trimming below.
        QCOMPARE(record->field(ElementField::MeltingPoint), QStringLiteral(":  -"));
        for (int k : {4, 5, 6, 7, 8, 10})
            QCOMPARE(record->field(ElementField(k - 1)).trimmed(), QStringLiteral(": -"));
        // The relative atomic mass is a value up to 110 and a dash from 111: darmstadtium has ':
        // 272 ', oganesson ': - '.
        QCOMPARE(record->field(ElementField::RelativeAtomicMass).trimmed() == QLatin1String(": -"),
                 number >= 111);
        // The laboratories credited with the discovery, and the year.
        QVERIFY(
            QRegularExpression(QStringLiteral("^ (GSI Darmstadt|RIKEN|Berkeley|Dubna).* in (19|20)\\d\\d$"))
                .match(record->field(ElementField::Inventor))
                .hasMatch());
    }
    QCOMPARE(checked, 15);
}

void TestElementCatalogue::configurationNotationFollowsTheBlock()
{
    const ElementCatalogue catalogue;
    for (const ElementEntry& entry : elementTable()) {
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(entry.key));
        const QString text = record->field(ElementField::ElectronConfiguration);
        const QString where =
            QStringLiteral("%1 %2: '%3'")
                .arg(QString::fromUtf8(entry.key), record->field(ElementField::AtomicName), text);
        const int row = entry.row;
        const int column = entry.column;
        QString pattern;
        // Each branch builds a pattern for the entry's grid cell; actinide row configurations are
        // a colon and two blanks.
        if (row == ActinideRow) {
            pattern = QStringLiteral("^:  $");
        } else if (row == LanthanideRow) {
            // Lanthanides use parenthesised shells with optional (4f)n and (5d)1 parts, one or two
            // blanks apart, ending in (6s)2; lutetium's ': (4f)14 (5d)1 (6s)2' matches.
            pattern = QStringLiteral("^: (\\(4f\\)\\d+ {1,2})?(\\(5d\\)1 {1,2})?\\(6s\\)2$");
        } else if (row == 7 && column >= 3) {
            // Row 7 from column 3 holds only a dash, with an optional trailing blank.
            pattern = QStringLiteral("^: - ?$");
        } else if (row == 6 && column >= 3 && column <= 12) {
            // Hafnium's text spaces its 4f14 like the rest of its shells.
            const QString prefix = column == 4 ? QStringLiteral("4 f14") : QStringLiteral("4f14");
            // Row 6, columns 3 to 12, needs the 4f14 prefix, then a 5d count and 6s1 or 6s2; only
            // column 4 takes the spaced form.
            pattern = QStringLiteral("^: %1 5 d\\d+ 6 s[12] ?$").arg(prefix);
        } else if (column <= 2) {
            // Row and column give shell and count, so barium at row 6, column 2 needs '^: 6 s2 ?$'
            // and hydrogen '^: 1 s1 ?$'.
            pattern = QStringLiteral("^: %1 s%2 ?$").arg(row).arg(column);
        } else if (column >= 13) {
            // The p-block ends in the period's p shell, one electron per group from group 13.
            const QString inner = row >= 4 ? QStringLiteral("%1 d10 ").arg(row - 1) : QString();
            pattern = (row == 1)
                          ? QStringLiteral("^: 1 s2 ?$")
                          : QStringLiteral("^: %1%2 s2 %2 p%3 ?$").arg(inner).arg(row).arg(column - 12);
        } else {
            // The other d-block cells need the previous shell's d count and s0 to s2 of their own
            // row, or a closed d10 alone; cobalt in row 4 matches with ': 3 d7 4 s2 '.
            pattern = QStringLiteral("^: %1 d\\d+ %2 s[012] ?$|^: %1 d10 ?$").arg(row - 1).arg(row);
        }
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(),
                 qPrintable(where + QLatin1String(" ~ ") + pattern));
    }
}

QTEST_APPLESS_MAIN(TestElementCatalogue)
#include "tst_element_catalogue.moc"
