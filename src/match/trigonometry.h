#pragma once
// Sine, cosine and arc tangent that give the same bits on every build. C
// libraries differ in the last bit now and then (glibc's and musl's, the web
// build's, in about one call in ten), and a brush one bit off drifts into
// another pixel sooner or later, so a match would end differently. These are
// computed in double-double arithmetic from IEEE operations alone, correct
// to far below the last bit before the one rounding, so they are correctly
// rounded in practice: the same bits as glibc's, which are too.
//
// Valid for |x| < 2^19 (a match turns a brush by at most a few hundred
// radians); beyond that, and for infinities and NaN, the C library answers.
double Sine(double x);
double Cosine(double x);
// For zero, infinite and NaN operands the C library answers: those results
// are exact constants, the same in every C library.
double ArcTangent2(double y, double x);
