#pragma once
// The four pattern tables that recognise straights and flushes, jokers included.
//
// A side's rank number is the decimal number written by the ranks of its five positions
// one after another (a joker is rank 15), its suit number the same from the suits (a
// joker is suit 5). The side is sorted, so ranks ascend and jokers stand at the end:
// 2, 3, 4, 6 and a joker is the rank number 234615.
//
// The joker tables are consulted only for a side that holds a joker. No table holds a
// straight with the ace below the two, nor three cards spanning five ranks with two
// jokers (2, 4, 6 and two jokers is no straight).

#include <array>

namespace bravano {

constexpr std::array<float, 4> kFlushPatterns = {11111, 22222, 33333, 44444};

constexpr std::array<float, 8> kJokerFlushPatterns = {11115, 22225, 33335, 44445,
                                                      11155, 22255, 33355, 44455};

constexpr std::array<double, 9> kStraightPatterns = {
    23456, 34567, 45678, 56789, 678910, 7891011, 89101112, 910111213, 1011121314};

constexpr std::array<double, 70> kJokerStraightPatterns = {
    // Four in sequence and one joker.
    234515, 345615, 456715, 567815, 678915, 7891015, 89101115, 910111215, 1011121315, 1112131415,
    // Three in sequence and two jokers.
    2341515, 3451515, 4561515, 5671515, 6781515, 7891515, 89101515, 910111515, 1011121515,
    1112131515, 1213141515,
    // Four of a five-rank run, its fourth rank missing, and one joker.
    234615, 345715, 456815, 567915, 6781015, 7891115, 89101215, 910111315, 1011121415,
    // The same with the third rank missing.
    235615, 346715, 457815, 568915, 6791015, 78101115, 89111215, 910121315, 1011131415,
    // The same with the second rank missing.
    245615, 356715, 467815, 578915, 6891015, 79101115, 810111215, 911121315, 1012131415,
    // Three of a four-rank run, its second rank missing, and two jokers.
    2451515, 3561515, 4671515, 5781515, 6891515, 79101515, 810111515, 911121515, 1012131515,
    1113141515, 1213141515,
    // Three of a four-rank run, its third rank missing, and two jokers.
    2351515, 3461515, 4571515, 5681515, 6791515, 78101515, 89111515, 910121515, 1011131515,
    1112141515, 1213141515};

}  // namespace bravano
