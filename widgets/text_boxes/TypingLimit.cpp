/*
 * Measures text in code page 932 bytes and lets a line edit refuse edits that would go past a byte
 * budget, through a validator that asks cp932Length.
 */
#include "widgets/text_boxes/TypingLimit.h"

#include "core/text/CodePage.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class ByteLengthValidator final : public QValidator
{
public:
    ByteLengthValidator(qsizetype maxBytes, QObject *parent)
        : QValidator(parent)
        , m_maxBytes(maxBytes)
    {
    }

    State validate(QString &input, int &) const override
    {
        // Qt undoes a refused user edit and keeps a refused text that the program set.
        return TypingLimit::cp932Length(input) <= m_maxBytes ? Acceptable : Invalid;
    }

private:
    qsizetype m_maxBytes;
};

} // namespace

namespace TypingLimit {

qsizetype cp932Length(QStringView text)
{
    if (const auto bytes = CodePage::encodeCp932(text))
        return bytes->size();
    // When the whole text does not encode, each character, with a surrogate pair taken as one, is
    // encoded alone, and a failing one counts 2.
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const auto bytes = CodePage::encodeCp932(text.sliced(i, units));
        length += bytes ? bytes->size() : 2;
        i += units;
    }
    return length;
}

void limitBytes(QLineEdit *field, qsizetype maxBytes)
{
    // The validator is the field's child, so it goes with the field.
    field->setValidator(new ByteLengthValidator(maxBytes, field));
}

} // namespace TypingLimit
