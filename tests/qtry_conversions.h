/*
 * Redefines four of QTest's timeout macros so that only the QTRY_IMPL part of each expansion sits
 * between a GCC diagnostic push that silences -Wconversion and the matching pop. Each macro first
 * polls its condition until it holds or the timeout runs out, then runs the ordinary QVERIFY or
 * QCOMPARE once more outside the exemption, so a failure still gets Qt's usual report. The
 * arguments are evaluated again on every poll and once more at the end, so they must have no side
 * effects.
 */
#pragma once

#include <QTest>

// Qt 6.8's QTRY_* macros convert their timeout's std::chrono count to int inside their own
// expansion (QTRY_IMPL), which -Wconversion reports at every use. Only that part of the
// expansion is exempt; the rest of each macro is Qt's as it stands.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

#define MOLVARA_QTRY_IMPL(expr, timeout)                                                                     \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wconversion\"")                        \
        QTRY_IMPL(expr, timeout) _Pragma("GCC diagnostic pop")

#undef QTRY_VERIFY_WITH_TIMEOUT
// Polls expr, then verifies it once more; the do/while(false) wrapper makes the whole expansion a
// single statement that takes a trailing semicolon.
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                              \
    do {                                                                                                     \
        MOLVARA_QTRY_IMPL(expr, timeout)                                                                     \
        QVERIFY(expr);                                                                                       \
    } while (false)

#undef QTRY_VERIFY2_WITH_TIMEOUT
// Same as the plain verify, with messageExpression only evaluated by the final QVERIFY2 after
// polling ends.
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                                          \
    do {                                                                                                     \
        MOLVARA_QTRY_IMPL(expr, timeout)                                                                     \
        QVERIFY2(expr, messageExpression);                                                                   \
    } while (false)

#undef QTRY_COMPARE_WITH_TIMEOUT
// Both arguments are parenthesised in the poll so that operators inside them keep their precedence
// around ==. QCOMPARE then evaluates them again to report both values.
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                   \
    do {                                                                                                     \
        MOLVARA_QTRY_IMPL((expr) == (expected), timeout)                                                     \
        QCOMPARE(expr, expected);                                                                            \
    } while (false)

#undef QTRY_COMPARE_OP_WITH_TIMEOUT_IMPL
// Backs the operator comparisons: opId selects the Compare specialisation whose compare() is
// polled, and QCOMPARE_OP_IMPL then reports the result using op.
#define QTRY_COMPARE_OP_WITH_TIMEOUT_IMPL(computed, baseline, op, opId, timeout)                             \
    do {                                                                                                     \
        using Q_Cmp = QTest::Internal::Compare<QTest::ComparisonOperation::opId>;                            \
        MOLVARA_QTRY_IMPL(Q_Cmp::compare((computed), (baseline)), timeout)                                   \
        QCOMPARE_OP_IMPL(computed, baseline, op, opId);                                                      \
    } while (false)

#endif
