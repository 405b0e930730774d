#pragma once

#include "catalogue/element_table.h"

#include <QHash>
#include <QString>
#include <array>

namespace molvara {

// The display texts of one element, indexed by ElementField, as the information panel shows them.
struct ElementRecord
{
    std::array<QString, ElementFieldCount> fields;

    const QString& field(ElementField field) const { return fields[std::size_t(field)]; }
};

// The fixed records of the 118 elements, keyed by the control name of their element button.
class ElementCatalogue
{
public:
    ElementCatalogue();

    // The record of an element button, or nullptr for a name that is no element button.
    const ElementRecord* RecordForButton(const QString& buttonName) const;

private:
    QHash<QString, ElementRecord> m_records;
};

} // namespace molvara
