#pragma once

#include <QString>
#include <QStringView>

// The composition's text has CR LF between lines; the box itself keeps one separator.
namespace LineBreaks {

// Every lone CR and every lone LF becomes CR LF; CR LF stays (so LF CR gives CR LF CR LF).
QString toCrLf(QStringView text);

// Every CR LF, lone CR and lone LF becomes one LF, the box's own line break.
QString toSingleBreaks(QStringView text);

// The length text has once each line break in it is CR LF: a CR LF, a lone CR, a lone LF,
// and the separators a text box keeps between its lines (U+2029, and U+FDD0 and U+FDD1,
// which a text cursor turns into a break between lines) each count two.
qsizetype crLfLength(QStringView text);

} // namespace LineBreaks
