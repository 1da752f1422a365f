#pragma once

#include <QList>

#include <algorithm>

// The middle of the measured values (the upper one of the two for an even count).
inline double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
