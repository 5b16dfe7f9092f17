#pragma once

#include <QString>

// Formats value with a float format pattern such as "0.####", "#,##0.### deg" or "0.0000":
// '0' is a digit always written, '#' a digit written only when significant, the first '.' the
// decimal point, and a ',' among the placeholders groups the integer digits by thousands.
// Text before the first and after the last placeholder is copied (quoted text '...' or "..."
// without its quotes). The value is rounded half away from zero at the last decimal place,
// working on its 15 significant digits; a value that rounds to zero is written without a sign.
// Not-a-number and infinities are written "NAN", "INF" and "-INF". A pattern without
// placeholders writes the value in its shortest form.
QString FormatFloat(const QString& pattern, double value);
