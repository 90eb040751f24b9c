#!/usr/bin/env python3
"""Expected values of TreeCalc's tests, worked out apart from the program.

Exact rationals (fractions.Fraction) rounded to nearest, ties to even, with
a 64-bit significand (the 80-bit extended format) or a 53-bit one (double)
after every step, as the evaluator rounds them. Run it to print the results
that expression_table_test.cpp and number_parse_test.cpp expect:

    python3 tests/tools/treecalc/expected_values.py
"""
import math
import re
from fractions import Fraction as F


def binary_exponent(a):
    """e with 2**e <= a < 2**(e + 1), for a > 0."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while F(2) ** e > a:
        e -= 1
    while F(2) ** (e + 1) <= a:
        e += 1
    return e


def rounded(x, bits, least_exponent):
    """x rounded to nearest, ties to even, with a `bits`-bit significand;
    below the normal range to a multiple of 2**least_exponent (subnormals)."""
    if x == 0:
        return F(0)
    a = abs(x)
    scale = F(2) ** min(bits - 1 - binary_exponent(a), -least_exponent)
    m = a * scale
    q = m.numerator // m.denominator
    rest = m - q
    if rest > F(1, 2) or (rest == F(1, 2) and q % 2 == 1):
        q += 1
    return (1 if x > 0 else -1) * F(q) / scale


def ext(x):
    v = rounded(F(x), 64, -16445)
    if abs(v) >= F(2) ** 16384:
        return math.inf if v > 0 else -math.inf
    return v


def dbl(x):
    if isinstance(x, float):  # infinities and not-a-number stay as they are
        return x
    v = rounded(x, 53, -1074)
    if abs(v) >= F(2) ** 1024:
        return math.inf if v > 0 else -math.inf
    return v


def parse(text):
    """value * 10 + d before the point; + d / D after it, D *= 10; each step rounded."""
    v, divisor, after = F(0), F(10), False
    for c in text:
        if c == '.' and not after:
            after = True
            continue
        d = int(c)
        if after:
            v = ext(v + ext(F(d) / divisor))
            divisor = ext(divisor * 10)
        else:
            v = ext(ext(v * 10) + d)
    return v


def fixed6(x):
    """"%.6f" of the double nearest x; inf, -inf, nan otherwise."""
    x = dbl(x)
    if isinstance(x, float):
        return 'nan' if x != x else ('inf' if x > 0 else '-inf')
    q = round(x * 10**6)  # Fraction rounding: ties to even
    return ('-' if x < 0 else '') + f"{abs(q) // 10**6}.{abs(q) % 10**6:06d}"


def long_double_literal(x):
    """x as a hexadecimal long double literal with a 64-bit significand."""
    if x == 0:
        return '0.0L'
    a = abs(x)
    e = binary_exponent(a)
    m = a / F(2) ** (e - 63)
    return f"{'-' if x < 0 else ''}0x{int(m):016x}p{e - 63}L"


# ---- the evaluator, recursively as the algorithm is stated ----
# A tree is (text, left, right); a leaf is (text, None, None). Faults append
# their messages to `console`. Non-finite values are Python floats.

class Run:
    def __init__(self):
        self.failed, self.console = False, ''

    def fault(self, pattern, text):
        self.console += pattern.replace('%s', text)
        self.failed = True

    def value(self, tree):
        if self.failed:
            return F(0)
        text, left, right = tree
        if (left is None) != (right is None):
            self.fault("\n\tError in node %s\n", text)
            return F(0)
        if left is None:
            if not re.fullmatch(r'[0-9]*\.?[0-9]*', text):
                self.fault("\n\tError in number: %s\n", text)
                return F(1)
            return parse(text)
        if text not in ('+', '-', '*', '/', '^'):
            self.fault("\n\tError in node %s\n", text)
            return F(0)
        l = dbl(self.value(left))
        r = self.value(right)
        if text == '/' and r == 0:
            self.fault("\n\tError: division by zero in node %s\n", text)
            return F(0)
        if text == '^':
            return self.power(l, dbl(r), text)
        return arithmetic(text, l, r)

    def power(self, l, r, text):
        if l != l:
            return math.nan
        if l > 0:
            return power_of(l, r)
        if l == 0:
            if r != r or r > 0:
                return F(0)
            self.fault("\n\tError: negative degree of 0 in node %s\n", text)
            return F(0)
        if isinstance(r, float) or r.denominator != 1 or not -2**31 <= r <= 2**31 - 1:
            self.fault("\n\tError: negative number in non-integral degree in node %s\n", text)
            return F(0)
        p = power_of(-l, r)
        return -p if int(r) % 2 else p


def arithmetic(op, l, r):
    if isinstance(l, float) or isinstance(r, float):
        sign = lambda v: v if isinstance(v, float) else (0.0 if v == 0 else math.copysign(1.0, v))
        a, b = sign(l), sign(r)
        return {'+': a + b, '-': a - b, '*': a * b, '/': (a / b if b else math.nan)}[op]
    return ext({'+': l + r, '-': l - r, '*': l * r, '/': l / r if r else 0}[op])


def power_of(base, exponent):
    """pow where its result is exact or overflows (the only ones the tests use)."""
    if isinstance(exponent, float):
        return math.nan
    if exponent.denominator == 1:
        return dbl(F(base) ** int(exponent))
    if exponent == F(1, 2):
        root = F(math.isqrt(base.numerator), math.isqrt(base.denominator))
        assert root * root == base
        return root
    raise ValueError('inexact power')


def L(t): return (t, None, None)
def N(t, a, b): return (t, a, b)
def LO(t, a): return (t, a, None)
def RO(t, a): return (t, None, a)
def neg(t): return N('-', L('0'), L(t))


BIG = '1' + '0' * 400
INF = N('^', L('10'), L('400'))
NAN = N('-', INF, INF)
DIV0 = N('/', L('1'), L('0'))

CASES = [
    ('divide_rounds_to_six_decimals', N('/', L('2'), L('3'))),
    ('number_forms', N('+', N('+', L('5.'), L('.25')), N('+', L('007'), L('.')))),
    ('right_keeps_2_53_plus_1', N('-', L('9007199254740992'), L('9007199254740993'))),
    ('left_loses_2_53_plus_1', N('-', L('9007199254740993'), L('9007199254740992'))),
    ('right_keeps_2_64_minus_1', N('-', L('18446744073709551616'), L('18446744073709551615'))),
    ('left_narrowed_right_kept', N('-', L('18446744073709551615'), L('18446744073709551614'))),
    ('sum_carried_in_extended', N('-', L('18446744073709551616'), N('+', L('1'), L('18446744073709551614')))),
    ('past_64_bits_ties_to_even', N('-', L('18446744073709551616'), L('18446744073709551617'))),
    ('past_64_bits_rounds_up', N('-', L('18446744073709551616'), L('18446744073709551619'))),
    ('digit_by_digit_integer', N('-', L('926325471441701100000'), L('926325471441701108668'))),
    ('digit_by_digit_fraction',
     N('*', N('-', L('0.538323640562'), L('0.538323640562')), N('^', L('2'), L('84')))),
    ('fraction_in_extended', N('*', L('100000000000000000'), N('-', L('1'), L('0.99999999999999999')))),
    ('tiny_divisor_is_no_zero', N('/', L('1'), N('/', L('1'), L(BIG)))),
    ('tiny_exponent_of_zero_is_zero', N('^', L('0'), N('/', L('1'), L(BIG)))),
    ('exponent_whole_as_double', N('^', neg('2'), N('+', L('3'), L('0.000000000000000001')))),
    ('long_leaf', L(BIG)),
    ('infinity_minus_infinity', NAN),
    ('negative_to_infinity', N('^', neg('2'), INF)),
    ('faults_finish_in_order', N('/', N('^', DIV0, L('5')), L('3'))),
    ('fault_in_exponent', N('/', L('7'), N('^', L('0'), DIV0))),
    ('rejected_number_in_exponent_sum', N('^', neg('2'), N('+', L('0.5'), L('x')))),
    ('number_then_node_fault_below_power', N('^', N('+', L('a'), L('1')), N('$', L('1'), L('2')))),
]

PARSED = ['0.1', '18446744073709551615', '18446744073709551617', '926325471441701108668', '0.538323640562',
          '0.99999999999999999', '0.' + '3' * 31, '68.074833', BIG, '.' + '0' * 50 + '1']

if __name__ == '__main__':
    for name, tree in CASES:
        run = Run()
        v = run.value(tree)
        print(f"{name}: {run.console!r} {'(no report)' if run.failed else fixed6(v)}")
    # correctly rounded conversions, for comparison
    print(f"digit_by_digit_integer, correctly rounded: "
          f"{fixed6(ext(dbl(parse('926325471441701100000')) - ext(F(926325471441701108668))))}")
    t = '0.538323640562'
    print(f"digit_by_digit_fraction, correctly rounded: {fixed6(ext(dbl(ext(dbl(parse(t)) - ext(F(t)))) * 2**84))}")
    print(f"divisor 10**51 correctly rounded instead of multiplied: {long_double_literal(ext(1 / ext(F(10)**51)))}")
    for text in PARSED:
        print(f"parse {text[:40]!r}: {long_double_literal(parse(text))}"
              f" (correctly rounded {long_double_literal(ext(F(text)))})")
