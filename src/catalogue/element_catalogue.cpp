#include "element_catalogue.h"

#include "catalogue/element_table.h"

#include <array>

namespace molvara {

namespace {

// Helium, groups 13 to 18 of periods 2 to 6 and the f-block rows write their symbol with a
// trailing blank, which nudges the panel's centred symbol half a blank to the left.
bool symbolHasTrailingBlank(const ElementEntry& e)
{
    if (e.row == LanthanideRow || e.row == ActinideRow)
        return true;
    if (e.row == 1)
        return e.column == 18;
    return e.row <= 6 && e.column >= 13;
}

ElementRecord recordOf(const ElementEntry& e)
{
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    const ElementFacts& f = e.facts;
    QString symbol = text(e.symbol);
    if (symbolHasTrailingBlank(e))
        symbol += QLatin1Char(' ');
    return {text(f.atomicNumber),
            text(f.relativeAtomicMass),
            text(f.meltingPoint),
            text(f.boilingPoint),
            text(f.electronegativity),
            text(f.density),
            text(f.ionicRadius),
            text(f.ionisationPotential),
            text(f.oxidationStates),
            text(f.electronConfiguration),
            symbol,
            text(e.name),
            text(f.inventor)};
}

} // namespace

const QString& ElementRecord::field(int k) const
{
    static constexpr std::array<QString ElementRecord::*, FieldCount> Fields{
        &ElementRecord::AtomicNumber,
        &ElementRecord::RelativeAtomicMass,
        &ElementRecord::MeltingPoint,
        &ElementRecord::BoilingPoint,
        &ElementRecord::Electronegativity,
        &ElementRecord::Density,
        &ElementRecord::IonicRadius,
        &ElementRecord::IonisationPotential,
        &ElementRecord::OxidationStates,
        &ElementRecord::ElectronConfiguration,
        &ElementRecord::Symbol,
        &ElementRecord::AtomicName,
        &ElementRecord::Inventor};
    Q_ASSERT(k >= 1 && k <= FieldCount);
    return this->*Fields[std::size_t(k - 1)];
}

ElementCatalogue::ElementCatalogue()
{
    m_records.reserve(qsizetype(elementTable().size()));
    for (const ElementEntry& entry : elementTable())
        m_records.insert(QString::fromUtf8(entry.key), recordOf(entry));
}

const ElementRecord* ElementCatalogue::RecordForButton(const QString& buttonName) const
{
    const auto found = m_records.constFind(buttonName);
    return found == m_records.cend() ? nullptr : &found.value();
}

} // namespace molvara
