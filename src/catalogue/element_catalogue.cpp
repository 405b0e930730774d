#include "element_catalogue.h"

#include <utility>

namespace molvara {

namespace {

// Each field with the member that holds it, in the order of ElementField.
constexpr std::pair<ElementField, QString ElementRecord::*> Members[] = {
    {ElementField::AtomicNumber, &ElementRecord::AtomicNumber},
    {ElementField::RelativeAtomicMass, &ElementRecord::RelativeAtomicMass},
    {ElementField::MeltingPoint, &ElementRecord::MeltingPoint},
    {ElementField::BoilingPoint, &ElementRecord::BoilingPoint},
    {ElementField::Electronegativity, &ElementRecord::Electronegativity},
    {ElementField::Density, &ElementRecord::Density},
    {ElementField::IonicRadius, &ElementRecord::IonicRadius},
    {ElementField::IonisationPotential, &ElementRecord::IonisationPotential},
    {ElementField::OxidationStates, &ElementRecord::OxidationStates},
    {ElementField::ElectronConfiguration, &ElementRecord::ElectronConfiguration},
    {ElementField::Symbol, &ElementRecord::Symbol},
    {ElementField::AtomicName, &ElementRecord::AtomicName},
    {ElementField::Inventor, &ElementRecord::Inventor},
};

constexpr bool membersFollowTheFieldOrder()
{
    for (std::size_t i = 0; i < std::size(Members); ++i)
        if (Members[i].first != ElementField(i + 1))
            return false;
    return std::size(Members) == ElementFieldCount;
}
static_assert(membersFollowTheFieldOrder());

QString ElementRecord::*memberOf(ElementField field)
{
    return Members[std::size_t(field) - 1].second;
}

ElementRecord recordOf(const ElementEntry& entry)
{
    ElementRecord record;
    for (const auto& [field, member] : Members) {
        const std::string_view text = entry.text(field);
        record.*member = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return record;
}

} // namespace

const QString& ElementRecord::field(ElementField field) const
{
    return this->*memberOf(field);
}

ElementCatalogue::ElementCatalogue()
{
    m_records.reserve(qsizetype(ElementCount));
    for (const ElementEntry& entry : elementTable())
        m_records.insert(QString::fromUtf8(entry.key), recordOf(entry));
}

const ElementRecord* ElementCatalogue::RecordForButton(const QString& buttonName) const
{
    const auto found = m_records.constFind(buttonName);
    return found == m_records.cend() ? nullptr : &found.value();
}

} // namespace molvara
