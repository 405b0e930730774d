/*
 * Builds a hash from each table entry's button control name to a record of its texts, decoded from
 * UTF-8, once per catalogue, and looks records up by that name.
 */
#include "element_catalogue.h"

namespace molvara {

namespace {

ElementRecord recordOf(const ElementEntry& entry)
{
    ElementRecord record;
    for (const ElementField field : ElementFields) {
        const std::string_view text = entry.text(field);
        record.fields[std::size_t(field)] = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return record;
}

} // namespace

ElementCatalogue::ElementCatalogue()
{
    m_records.reserve(qsizetype(ElementCount));
    for (const ElementEntry& entry : elementTable())
        m_records.insert(QString::fromUtf8(entry.key), recordOf(entry));
}

const ElementRecord* ElementCatalogue::RecordForButton(const QString& buttonName) const
{
    const auto found = m_records.constFind(buttonName);
    // The pointer refers into m_records, so it stays valid only while this catalogue lives.
    return found == m_records.cend() ? nullptr : &found.value();
}

} // namespace molvara
