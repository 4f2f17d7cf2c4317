/* Writes the two ICC profiles of the colour fixtures that no Debian package
 * ships, with lcms2 alone:
 *   display-p3.icc  Display P3 from its primaries and white point (D65) with
 *                   the sRGB response curve;
 *   cmyk-press.icc  a made-up CMYK printing condition: four inks on slightly
 *                   yellowish paper, their densities adding up, with dot gain.
 *                   Tables in both directions, so that jpgicc can separate an
 *                   RGB picture with it and convert the result back.
 * Build and run: cc make-profiles.c -o make-profiles -llcms2 -lm && ./make-profiles
 */
#include <lcms2.h>
#include <math.h>
#include <stdio.h>

static void describe(cmsHPROFILE profile, const char* description)
{
    cmsMLU* text = cmsMLUalloc(NULL, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUsetASCII(text, "en", "US", "No copyright, use freely");
    cmsWriteTag(profile, cmsSigCopyrightTag, text);
    /* cmsWriteTag keeps a copy of its own, so the text can be freed before the profile is saved. */
    cmsMLUfree(text);
}

static int writeDisplayP3(const char* path)
{
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    /* The order for lcms2's type 4 is gamma, a, b, c, d: (a*x + b)^gamma from d upwards and c*x
       below it. For example 0.5 gives about 0.214, and 0.04 lies on the straight part and gives
       about 0.0031. */
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(NULL, 4, srgbCurve);
    /* All three channels share one curve, so it is freed once. */
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    describe(profile, "Display P3");
    const int ok = cmsSaveProfileToFile(profile, path);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return ok;
}

/* The printing condition, in linear sRGB channel densities. */
static const double kPaper[3] = {0.90, 0.89, 0.83};
/* One row for each ink at full coverage, with its density in red, green and blue. A density d lets
   10^-d of the light through: full cyan leaves about 5 % of the paper's red (10^-1.30). labToCmyk
   divides by the determinant of the first three rows, about 1.59, so these rows must stay linearly
   independent. */
static const double kInk[4][3] = {
    {1.30, 0.45, 0.15}, /* cyan */
    {0.10, 1.25, 0.55}, /* magenta */
    {0.02, 0.10, 1.05}, /* yellow */
    {1.55, 1.55, 1.50}, /* black */
};
static const double kGain = 0.25;

/* Dot gain raises the middle tones and leaves 0 and 1 in place: 0.5 becomes 0.5 + 0.25 * 0.25 =
   0.5625. */
static double withGain(double v) { return v + kGain * v * (1.0 - v); }
/* The inverse of withGain, as the smaller root of kGain*v^2 - (1 + kGain)*v + e = 0. For e =
   0.5625 that is (1.25 - 1.0) / 0.5 = 0.5. An e from 0 to 1 gives a result from 0 to 1; kGain must
   not be 0, as it is divided by. */
static double withoutGain(double e)
{
    return ((1.0 + kGain) - sqrt((1.0 + kGain) * (1.0 + kGain) - 4.0 * kGain * e)) / (2.0 * kGain);
}
static double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

/* Shared with the two sampling callbacks. writeCmyk has to create both before it samples a table
   and may delete them only afterwards. */
static cmsHTRANSFORM linearToLab, labToLinear;

/* Computes one node of the forward table: ink amounts with dot gain, then added densities, then
   the light left of the paper's colour, then Lab. Without ink the densities are 0 and the result
   is the paper itself. */
static int cmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    (void)cargo;
    double density[3] = {0, 0, 0};
    for (int ink = 0; ink < 4; ++ink) {
        const double e = withGain(in[ink] / 65535.0);
        for (int c = 0; c < 3; ++c)
            density[c] += e * kInk[ink][c];
    }
    cmsFloat64Number rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = kPaper[c] * pow(10.0, -density[c]);
    cmsCIELab lab;
    cmsDoTransform(linearToLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    /* A return value of 0 would stop the sampling. */
    return 1;
}

static int labToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    (void)cargo;
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    cmsFloat64Number rgb[3];
    cmsDoTransform(labToLinear, &lab, rgb, 1);
    double density[3];
    for (int c = 0; c < 3; ++c) {
        /* The density is measured relative to the paper. Lab values outside the printable range
           can give negative light or more than the paper reflects: the limits turn these into
           density 4 and density 0 and keep log10 away from zero and below. */
        const double r = rgb[c] / kPaper[c];
        density[c] = -log10(r < 1e-4 ? 1e-4 : r > 1 ? 1 : r);
    }
    /* Grey component replacement: black takes half of the common density. */
    double common = density[0] < density[1] ? density[0] : density[1];
    common = common < density[2] ? common : density[2];
    /* With a common density of 0.62, black gets 0.5 * 0.62 / 1.55 = 0.2, and the coloured inks
       have to supply what remains. From 3.1 upwards black stays at full coverage. */
    const double k = clamp01(0.5 * common / kInk[3][0]);
    double rest[3];
    for (int c = 0; c < 3; ++c)
        rest[c] = density[c] - k * kInk[3][c];
    /* Solve rest = sum of e_i * kInk[i] for cyan, magenta, yellow (Cramer). */
    const double(*m)[3] = kInk;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                       m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                       m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
    double e[3];
    /* For each ink, its row is replaced by `rest` and the determinant of the result divided by
       `det`. If `rest` equals the cyan row, this gives 1 for cyan and 0 for the other two. */
    for (int i = 0; i < 3; ++i) {
        double a[3][3];
        for (int j = 0; j < 3; ++j)
            for (int c = 0; c < 3; ++c)
                a[j][c] = j == i ? rest[c] : m[j][c];
        e[i] = (a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
                a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2])) /
               det;
    }
    /* Colours these inks cannot reach give amounts below 0 or above 1, hence the clamp, which must
       come before the square root in withoutGain. The gain is taken out because cmykToLab puts it
       in again. Adding 0.5 rounds to the nearest 16-bit value. */
    for (int i = 0; i < 3; ++i)
        out[i] = (cmsUInt16Number)(withoutGain(clamp01(e[i])) * 65535.0 + 0.5);
    out[3] = (cmsUInt16Number)(withoutGain(k) * 65535.0 + 0.5);
    return 1;
}

static int writeCmyk(const char* path)
{
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    /* Gamma 1.0 makes the RGB side linear, as the densities are calculated on linear light. */
    cmsToneCurve* linear = cmsBuildGamma(NULL, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE linearRgb = cmsCreateRGBProfile(&d65, &srgb, curves);
    cmsHPROFILE lab = cmsCreateLab4Profile(NULL);
    linearToLab = cmsCreateTransform(linearRgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    labToLinear = cmsCreateTransform(lab, TYPE_Lab_DBL, linearRgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);

    cmsHPROFILE profile = cmsCreateProfilePlaceholder(NULL);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
    describe(profile, "Fotoschlank test press (CMYK)");
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, (void*)cmsD50_XYZ());

    cmsPipeline* toLab = cmsPipelineAlloc(NULL, 4, 3);
    /* Seven grid points for each of four inks make 7^4 = 2401 nodes, and cmykToLab is called for
       each of them. */
    cmsStage* cmykClut = cmsStageAllocCLut16bit(NULL, 7, 4, 3, NULL);
    cmsStageSampleCLut16bit(cmykClut, cmykToLab, NULL, 0);
    /* The table between identity curves: the form lutAtoBType stores. */
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(NULL, 4, NULL));
    /* The pipeline takes over the inserted stage, so cmsPipelineFree releases it and there is no
       separate free. */
    cmsPipelineInsertStage(toLab, cmsAT_END, cmykClut);
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(NULL, 3, NULL));
    cmsWriteTag(profile, cmsSigAToB0Tag, toLab);

    cmsPipeline* fromLab = cmsPipelineAlloc(NULL, 3, 4);
    /* Three inputs allow a finer grid: 11^3 = 1331 nodes, filled by labToCmyk. */
    cmsStage* labClut = cmsStageAllocCLut16bit(NULL, 11, 3, 4, NULL);
    cmsStageSampleCLut16bit(labClut, labToCmyk, NULL, 0);
    cmsPipelineInsertStage(fromLab, cmsAT_END, cmsStageAllocToneCurves(NULL, 3, NULL));
    cmsPipelineInsertStage(fromLab, cmsAT_END, labClut);
    cmsPipelineInsertStage(fromLab, cmsAT_END, cmsStageAllocToneCurves(NULL, 4, NULL));
    cmsWriteTag(profile, cmsSigBToA0Tag, fromLab);

    /* The result is kept until the end so that everything is released after a failed save too. */
    const int ok = cmsSaveProfileToFile(profile, path);
    cmsPipelineFree(toLab);
    cmsPipelineFree(fromLab);
    cmsCloseProfile(profile);
    cmsDeleteTransform(linearToLab);
    cmsDeleteTransform(labToLinear);
    cmsCloseProfile(linearRgb);
    cmsCloseProfile(lab);
    cmsFreeToneCurve(linear);
    return ok;
}

int main(void)
{
    /* Both functions return 0 on failure; if the first one fails, the second profile is not
       attempted. */
    if (!writeDisplayP3("display-p3.icc") || !writeCmyk("cmyk-press.icc")) {
        fputs("make-profiles: a profile could not be written\n", stderr);
        return 1;
    }
    return 0;
}
