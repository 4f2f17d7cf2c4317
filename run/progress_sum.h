// Where the bar stands before each file of a run.
#pragma once

namespace fotoschlank {

// The bar's position before pass `pass` (0 for the first) of a run over M
// items: 100 / M, rounded to single precision, added up once per pass in
// single precision and cut to an integer, as the bar has always counted
// (twelve items: 0, 8, 16, 25, 33, 41, 49, 58, ...; not 0, 8, 16, 24, ...).
constexpr int progressBefore(int pass, int M)
{
    const float step = M >= 1 ? 100.0f / static_cast<float>(M) : 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < pass; ++k)
        sum += step;
    return static_cast<int>(sum);
}

}  // namespace fotoschlank
