// The record array of path components, with its records held inline and moved out to a block of their own:
// every operation keeps the records, in order, whichever storage either side of a copy, move or swap uses.
#include "model/CVkPointArray.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Record {
    double a, b, c, d;
};

using Inline = CVkPointArray<Record, 1, 1>;
using Plain = CVkPointArray<Record, 1>;

Record R(int i) { return {static_cast<double>(i), i + 0.25, i + 0.5, i + 0.75}; }

// The records 0 .. n-1 as R makes them.
template <class Array>
void ExpectRecords(const Array& array, int n, const char* what) {
    ASSERT_EQ(array.size(), static_cast<std::size_t>(n)) << what;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(array[i].a, R(i).a) << what << " record " << i;
        EXPECT_EQ(array[i].d, R(i).d) << what << " record " << i;
    }
}

template <class Array>
Array Filled(int n) {
    Array array;
    for (int i = 0; i < n; ++i) array.push_back(R(i));
    return array;
}

TEST(PointArray, OneRecordStaysInsideTheArrayAndMoreMoveToABlock) {
    Inline one = Filled<Inline>(1);
    const auto* inside = reinterpret_cast<const unsigned char*>(&one);
    const auto* at = reinterpret_cast<const unsigned char*>(one.data());
    EXPECT_TRUE(at >= inside && at < inside + sizeof one) << "a single record is held inline";
    one.shrink_to_fit();
    ExpectRecords(one, 1, "shrunk inline");

    Inline many = Filled<Inline>(1);
    for (int i = 1; i < 40; ++i) many.push_back(R(i));  // out to a block, then regrown there
    ExpectRecords(many, 40, "grown");
    many.shrink_to_fit();
    ExpectRecords(many, 40, "grown and shrunk");
    many.insert(many.begin(), R(-1));
    many.erase(many.begin());
    ExpectRecords(many, 40, "after insert and erase");
    const Record more[] = {R(40), R(41)};
    many.append(more, 2);
    ExpectRecords(many, 42, "appended");
}

TEST(PointArray, CopiesMovesAndSwapsKeepTheRecordsWhateverTheStorage) {
    // Sizes 0 (nothing), 1 (inline) and 5 (a block), every pairing.
    for (int n : {0, 1, 5}) {
        for (int m : {0, 1, 5}) {
            Inline a = Filled<Inline>(n), b = Filled<Inline>(m);
            a.swap(b);
            ExpectRecords(a, m, "swapped, this side");
            ExpectRecords(b, n, "swapped, other side");
            a.swap(b);

            Inline copied(a);
            ExpectRecords(copied, n, "copy");
            Inline moved(std::move(copied));
            ExpectRecords(moved, n, "moved");
            moved = b;
            ExpectRecords(moved, m, "copy-assigned");
            Inline target = Filled<Inline>(n);
            target = std::move(b);
            ExpectRecords(target, m, "move-assigned");
            // The arrays keep working after all that: a record more each.
            target.push_back(R(m));
            ExpectRecords(target, m + 1, "grown after the moves");
        }
    }
}

TEST(PointArray, InlineAndBlockArraysAgreeOnARandomRun) {
    Inline in;
    Plain plain;
    std::vector<Record> model;
    unsigned state = 7;
    for (int step = 0; step < 2000; ++step) {
        state = state * 1103515245u + 12345u;
        const unsigned op = (state >> 16) % 6;
        const int value = step;
        if (op <= 2 || model.empty()) {
            in.push_back(R(value));
            plain.push_back(R(value));
            model.push_back(R(value));
        } else if (op == 3) {
            in.pop_back();
            plain.pop_back();
            model.pop_back();
        } else if (op == 4) {
            in.shrink_to_fit();
            plain.shrink_to_fit();
        } else {
            Inline swapped;
            swapped.swap(in);
            in = std::move(swapped);
        }
        ASSERT_EQ(in.size(), model.size());
        ASSERT_EQ(plain.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(in[i].c, model[i].c) << "step " << step;
            ASSERT_EQ(plain[i].c, model[i].c) << "step " << step;
        }
    }
}

}  // namespace
