#pragma once
// How GoogleTest prints the project's Qt values in failure messages. Found by argument-dependent
// lookup, so every test that compares these values prints them readably.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QRect& rect, std::ostream* out);
void PrintTo(const QPoint& point, std::ostream* out);
void PrintTo(const QSize& size, std::ostream* out);
