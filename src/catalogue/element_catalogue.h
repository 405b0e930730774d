#pragma once

#include "catalogue/element_table.h"

#include <QHash>
#include <QString>

namespace molvara {

// The thirteen display texts of one element, shown in the value labels Lb1 to Lb13 in the order
// of ElementField.
struct ElementRecord
{
    QString AtomicNumber;
    QString RelativeAtomicMass;
    QString MeltingPoint;
    QString BoilingPoint;
    QString Electronegativity;
    QString Density;
    QString IonicRadius;
    QString IonisationPotential;
    QString OxidationStates;
    QString ElectronConfiguration;
    QString Symbol;
    QString AtomicName;
    QString Inventor;

    static constexpr int FieldCount = ElementFieldCount;
    const QString& field(ElementField field) const;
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
