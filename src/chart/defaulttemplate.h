#pragma once

#include <QString>

#include "chart/qvtemplate.h"

// The template a first chart uses: candles, the Fourier line, volume, a Cycles-Trig and a
// Trendic box and an 18-bar moving average.
inline constexpr const char* kDefaultTemplateName = "QVForex";

TQVTemplate DefaultTemplate(const QString& templatePath);

// Writes the default template as "QVForex.xml" into the template folder (made when missing)
// unless a file of that name is there already. False, with the reason in error, when it is
// missing and cannot be written.
bool EnsureDefaultTemplate(const QString& templatePath, QString* error = nullptr);
