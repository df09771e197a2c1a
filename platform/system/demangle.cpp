/*
 * Turns a mangled C++ symbol of the Itanium ABI (the "_Z" form) into readable text in a buffer the
 * caller supplies, without allocating. The entry function builds a parser on the stack, which
 * walks the symbol from left to right, never stepping back, and writes text as it goes. Names and
 * types call each other recursively, and a false from a grammar method ends the whole attempt with
 * an empty result. Back references in the symbol are answered by copying earlier output, so pieces
 * must be recorded in exactly the order in which the ABI numbers them. The symbol's own parameter
 * list is not written: "_Z3fooi" gives "foo".
 */
#include "platform/system/demangle.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int MAX_SUBSTITUTIONS = 128;
// Arguments past this many are still written, but a template parameter that refers to one of them
// fails the demangle.
constexpr int MAX_TEMPLATE_ARGS = 32;
// Name and Type calls count together towards this limit, which matters for stack use because every
// open template list also holds an array of MAX_TEMPLATE_ARGS spans.
constexpr int MAX_DEPTH = 48;

// A piece of the text written so far; substitutions and template parameters repeat such pieces.
struct Span {
    // An offset into the output rather than a pointer. It stays good because written text is only
    // ever appended to, never changed or removed.
    size_t start;
    size_t length;
};

// The code is two letters and a terminator; the lookup compares just the two letters.
struct Operator {
    const char code[3];
    const char* name;
};

// Unary and binary forms have separate codes but share a text, such as "ad" and "an" for "&". The
// codes "cv" and "li" are absent because a type or a name follows them; OperatorName handles them
// before it searches here.
constexpr Operator OPERATORS[] = {
    {"nw", "new"}, {"na", "new[]"}, {"dl", "delete"}, {"da", "delete[]"}, {"ps", "+"},  {"ng", "-"},  {"ad", "&"},
    {"de", "*"},   {"co", "~"},     {"pl", "+"},      {"mi", "-"},        {"ml", "*"},  {"dv", "/"},  {"rm", "%"},
    {"an", "&"},   {"or", "|"},     {"eo", "^"},      {"aS", "="},        {"pL", "+="}, {"mI", "-="}, {"mL", "*="},
    {"dV", "/="},  {"rM", "%="},    {"aN", "&="},     {"oR", "|="},       {"eO", "^="}, {"ls", "<<"}, {"rs", ">>"},
    {"lS", "<<="}, {"rS", ">>="},   {"eq", "=="},     {"ne", "!="},       {"lt", "<"},  {"gt", ">"},  {"le", "<="},
    {"ge", ">="},  {"ss", "<=>"},   {"nt", "!"},      {"aa", "&&"},       {"oo", "||"}, {"pp", "++"}, {"mm", "--"},
    {"cm", ","},   {"pm", "->*"},   {"pt", "->"},     {"cl", "()"},       {"ix", "[]"}, {"qu", "?"},
};

// Null sends Type on to its own switch. Type asks here first, so a letter added here must not also
// be a case there. Builtin types return before AddSubstitution, as the ABI gives them no number.
const char* BuiltinType(char code) {
    switch (code) {
    case 'v':
        return "void";
    case 'w':
        return "wchar_t";
    case 'b':
        return "bool";
    case 'c':
        return "char";
    case 'a':
        return "signed char";
    case 'h':
        return "unsigned char";
    case 's':
        return "short";
    case 't':
        return "unsigned short";
    case 'i':
        return "int";
    case 'j':
        return "unsigned int";
    case 'l':
        return "long";
    case 'm':
        return "unsigned long";
    case 'x':
        return "long long";
    case 'y':
        return "unsigned long long";
    case 'n':
        return "__int128";
    case 'o':
        return "unsigned __int128";
    case 'f':
        return "float";
    case 'd':
        return "double";
    case 'e':
        return "long double";
    case 'g':
        return "__float128";
    case 'z':
        return "...";
    default:
        return nullptr;
    }
}

// Takes the letter after 'D'. Null leaves Type to try "Dp", the pack expansion, and to refuse the
// rest.
const char* BuiltinDType(char code) {
    switch (code) {
    case 'n':
        return "decltype(nullptr)";
    case 'i':
        return "char32_t";
    case 's':
        return "char16_t";
    case 'u':
        return "char8_t";
    case 'a':
        return "auto";
    case 'c':
        return "decltype(auto)";
    default:
        return nullptr;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class cDemangler {
public:
    cDemangler(const char* mangled, char* out, size_t capacity) : m_p(mangled), m_out(out), m_capacity(capacity) {}

    // Expects a fresh object, since nothing resets the cursor or the tables. Whatever follows the
    // name stays unread at m_p; just a clone suffix is picked out of it, so "_Z3foov.cold" becomes
    // "foo [clone .cold]".
    bool Run() {
        if (m_capacity == 0)
            return false;
        m_out[0] = '\0';
        if (m_p[0] != '_' || m_p[1] != 'Z')
            return false;
        m_p += 2;
        if (*m_p == 'T' || *m_p == 'G') // special names (tables, guards, thunks)
            return false;
        if (!Name())
            return false;
        // A clone the compiler made of the function (".cold", ".isra.0") keeps its suffix.
        if (const char* suffix = std::strchr(m_p, '.'))
            Put(" [clone ").Put(suffix).Put("]");
        // Text that was cut to fit counts as a failure, so a caller never takes a shortened name
        // for a whole one.
        return !m_overflow;
    }

private:
    // --- output ---
    cDemangler& Put(const char* text) { return PutN(text, std::strlen(text)); }
    // One byte is kept for the terminator: a capacity of 8 holds 7 characters. Running out of room
    // sets m_overflow but does not stop the parse; Run reports it at the end.
    cDemangler& PutN(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (m_length + 1 >= m_capacity) {
                m_overflow = true;
                break;
            }
            m_out[m_length++] = text[i];
        }
        m_out[m_length] = '\0';
        return *this;
    }
    // Repeats earlier output; the piece lies wholly before the end, so the copy never overlaps.
    void PutSpan(Span span) {
        // Room is checked for every character because a short reference can repeat a long piece,
        // so the output can grow far faster than the input is read.
        for (size_t i = 0; i < span.length; ++i) {
            if (m_length + 1 >= m_capacity) {
                m_overflow = true;
                break;
            }
            m_out[m_length] = m_out[span.start + i];
            ++m_length;
        }
        m_out[m_length] = '\0';
    }
    char Last() const { return m_length ? m_out[m_length - 1] : '\0'; }
    // Records the text from start to the current end, so it must be called right after the piece
    // is complete. When the table is full the entry is dropped, and a later reference to it fails
    // in Substitution instead of picking a wrong piece.
    void AddSubstitution(size_t start) {
        if (m_sub_count < MAX_SUBSTITUTIONS)
            m_subs[m_sub_count++] = Span{start, m_length - start};
    }

    // --- input ---
    bool Eat(char c) {
        if (*m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // Fails without moving when there is no digit, which lets the array case use it for an
    // optional size.
    bool Number(uint32_t& value) {
        if (!IsDigit(*m_p))
            return false;
        value = 0;
        while (IsDigit(*m_p)) {
            value = value * 10 + static_cast<uint32_t>(*m_p++ - '0');
            // Checked after each digit, so the value never exceeds 100000 before the next
            // multiplication and cannot wrap 32 bits.
            if (value > 100000)
                return false;
        }
        return true;
    }
    // "_" or "<digits>_" as used by discriminators, unnamed types and lambdas: 0 for "_", n + 1 otherwise.
    bool Ordinal(uint32_t& value) {
        // "_" gives 0, "0_" gives 1 and "1_" gives 2, because the ABI leaves the number out for
        // the first item.
        value = 0;
        if (Eat('_'))
            return true;
        if (!Number(value) || !Eat('_'))
            return false;
        ++value;
        return true;
    }
    // Accepts the short form "_3" and the long form "__12_". The number tells apart equal names
    // within one function and is not written. Anything else is left in place.
    void SkipDiscriminator() {
        if (m_p[0] != '_')
            return;
        if (IsDigit(m_p[1])) {
            m_p += 2;
        } else if (m_p[1] == '_' && IsDigit(m_p[2])) {
            m_p += 2;
            uint32_t ignored = 0;
            if (Number(ignored))
                Eat('_');
        }
    }

    // Lowers the count again on every way out of Name and Type, including the many early returns.
    struct DepthGuard {
        explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
        ~DepthGuard() { --m_depth; }
        int& m_depth;
    };

    // --- grammar ---
    bool Name() {
        // Writes a name with its template arguments. The template's bare name is recorded before
        // its arguments are read, since the arguments may already refer to it. The finished name
        // is not recorded here: Type does that when the name is used as a type, and a function's
        // name gets no number.
        DepthGuard guard(m_depth);
        if (m_depth > MAX_DEPTH)
            return false;
        const size_t start = m_length;
        bool substitution = false;
        switch (*m_p) {
        case 'N':
            return NestedName();
        case 'Z':
            return LocalName();
        case 'S':
            if (m_p[1] == 't') {
                m_p += 2;
                Put("std::");
                if (!UnqualifiedName())
                    return false;
            } else if (!Substitution() || *m_p != 'I') {
                return false; // a substitution names a template here
            } else {
                substitution = true;
            }
            break;
        default:
            if (!UnqualifiedName())
                return false;
            break;
        }
        if (*m_p == 'I') {
            if (!substitution)
                AddSubstitution(start); // the template's own name
            return TemplateArgs();
        }
        return true;
    }

    // Reads the parts up to 'E' and joins them with "::". In "N1A1B1CE" the prefixes "A" and
    // "A::B" are recorded as they are completed.
    bool NestedName() {
        ++m_p; // 'N'
        while (*m_p == 'r' || *m_p == 'V' || *m_p == 'K')
            ++m_p; // the member function's qualifiers follow its parameters, which are not written
        if (*m_p == 'R' || *m_p == 'O')
            ++m_p;
        const size_t start = m_length;
        bool first = true;
        while (!Eat('E')) {
            if (*m_p == '\0')
                return false;
            // A part that came from the table, or is one of the standard abbreviations, must not
            // be recorded again; a second entry would shift the number of every later one.
            const bool substitution = *m_p == 'S' && m_p[1] != 't';
            if (*m_p == 'I') {
                // Arguments need a name before them, so a list in first place is malformed.
                if (first || !TemplateArgs())
                    return false;
            } else {
                if (!first)
                    Put("::");
                if (*m_p == 'S' && m_p[1] == 't') {
                    m_p += 2;
                    Put("std");
                    first = false;
                    continue; // "std" alone is not a substitution
                }
                const bool ok = substitution ? Substitution() : *m_p == 'T' ? TemplateParam() : UnqualifiedName();
                if (!ok)
                    return false;
            }
            first = false;
            // The complete name, followed by 'E', is left to Type, which records it once.
            // Recording it here too would give it two numbers.
            if (!substitution && *m_p != 'E')
                AddSubstitution(start);
        }
        return !first;
    }

    // An entity inside a function: "_ZZ3foovE3bar" becomes "foo()::bar". The enclosing name is
    // read by Name, then its parameters, then 'E', then the inner name.
    bool LocalName() {
        ++m_p; // 'Z'
        if (!Name())
            return false;
        // The function's parameters, as they belong to the enclosing function's name.
        if (*m_p != 'E' && !Parameters())
            return false;
        if (!Eat('E'))
            return false;
        if (Eat('s')) {
            Put("::string literal");
            SkipDiscriminator();
            return true;
        }
        if (*m_p == 'd')
            return false; // default arguments
        Put("::");
        if (!Name())
            return false;
        SkipDiscriminator();
        return true;
    }

    // "(type, type)" up to the closing 'E' (not eaten); a lone "v" is an empty list.
    bool Parameters() {
        Put("(");
        // Only a "v" directly before the 'E' means an empty list; elsewhere it is read as the type
        // void.
        if (m_p[0] == 'v' && m_p[1] == 'E') {
            ++m_p;
        } else {
            for (bool first = true; *m_p != 'E'; first = false) {
                if (*m_p == '\0')
                    return false;
                if (!first)
                    Put(", ");
                if (!Type())
                    return false;
            }
        }
        Put(")");
        return true;
    }

    bool SourceName() {
        uint32_t length = 0;
        if (!Number(length) || length == 0)
            return false;
        // Looks for the terminator before the name is used, so a length larger than the remaining
        // input fails instead of reading past its end.
        for (uint32_t i = 0; i < length; ++i)
            if (m_p[i] == '\0')
                return false;
        if (length >= 10 && std::strncmp(m_p, "_GLOBAL__N", 10) == 0)
            Put("(anonymous namespace)");
        else
            PutN(m_p, length);
        // Kept for a constructor or destructor code that follows, which carries no name of its
        // own: in "N3FooC1Ev" the "C1" is written as "Foo", giving "Foo::Foo".
        m_last_name = m_p;
        m_last_name_length = length;
        m_p += length;
        return true;
    }

    bool UnqualifiedName() {
        bool ok = false;
        if (IsDigit(*m_p)) {
            ok = SourceName();
        } else if (*m_p == 'L') {
            ++m_p; // internal linkage
            ok = SourceName();
            SkipDiscriminator();
        } else if (*m_p == 'C') {
            ++m_p;
            if (Eat('I')) // inheriting constructor
                ++m_p;
            if (!IsDigit(*m_p++) || !m_last_name)
                return false;
            PutN(m_last_name, m_last_name_length);
            ok = true;
        } else if (*m_p == 'D' && IsDigit(m_p[1])) {
            m_p += 2;
            if (!m_last_name)
                return false;
            Put("~").PutN(m_last_name, m_last_name_length);
            ok = true;
        } else if (*m_p == 'U') {
            ok = UnnamedType();
        } else if (*m_p >= 'a' && *m_p <= 'z') {
            ok = OperatorName();
        }
        // ABI tags follow the name they belong to: "B5cxx11" adds "[abi:cxx11]". The last name is
        // put back after each one, or a constructor would be written with the tag's text as its
        // name.
        while (ok && Eat('B')) {
            Put("[abi:");
            const char* saved = m_last_name;
            const size_t saved_length = m_last_name_length;
            ok = SourceName();
            m_last_name = saved;
            m_last_name_length = saved_length;
            Put("]");
        }
        return ok;
    }

    // "Ut_" gives "{unnamed type#1}", and "UliE0_" gives "{lambda(int)#2}": Ordinal returns 0 for
    // the first item, while the written numbers start at 1.
    bool UnnamedType() {
        ++m_p; // 'U'
        uint32_t ordinal = 0;
        if (Eat('t')) {
            if (!Ordinal(ordinal))
                return false;
            Put("{unnamed type#").PutNumber(ordinal + 1).Put("}");
            return true;
        }
        if (!Eat('l'))
            return false;
        Put("{lambda");
        if (!Parameters() || !Eat('E') || !Ordinal(ordinal))
            return false;
        Put("#").PutNumber(ordinal + 1).Put("}");
        return true;
    }

    cDemangler& PutNumber(uint32_t value) {
        // The digits come out lowest first and are written back to front. Ten are enough for any
        // 32-bit value.
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 11);
        while (n > 0)
            PutN(&digits[--n], 1);
        return *this;
    }

    bool OperatorName() {
        if (m_p[1] == '\0')
            return false;
        if (m_p[0] == 'c' && m_p[1] == 'v') {
            m_p += 2;
            Put("operator ");
            return Type();
        }
        if (m_p[0] == 'l' && m_p[1] == 'i') {
            m_p += 2;
            Put("operator\"\" ");
            return SourceName();
        }
        for (const Operator& op : OPERATORS)
            if (op.code[0] == m_p[0] && op.code[1] == m_p[1]) {
                m_p += 2;
                Put("operator");
                // A space follows just the names that are words: "operator new", but "operator+".
                if (op.name[0] >= 'a' && op.name[0] <= 'z')
                    Put(" ");
                Put(op.name);
                return true;
            }
        return false;
    }

    bool TemplateArgs() {
        ++m_p; // 'I'
        // Only a list that is not inside another one replaces the arguments template parameters
        // refer to. For "A<B<int>>" the recorded first argument is "B<int>", not "int".
        const bool outermost = m_template_depth == 0;
        ++m_template_depth;
        // Names inside the arguments do not name a constructor of the template.
        const char* saved_name = m_last_name;
        const size_t saved_name_length = m_last_name_length;
        // Collected locally and copied to the member when the list is complete, so a parameter met
        // inside the list still sees the earlier arguments.
        Span args[MAX_TEMPLATE_ARGS];
        int count = 0;
        // Keeps the bracket apart from an operator's own text: "operator<" with an int argument is
        // written "operator< <int>".
        Put(Last() == '<' ? " <" : "<");
        for (bool first = true; !Eat('E'); first = false) {
            if (*m_p == '\0')
                return false;
            if (!first)
                Put(", ");
            const size_t start = m_length;
            if (!TemplateArg())
                return false;
            if (count < MAX_TEMPLATE_ARGS)
                args[count++] = Span{start, m_length - start};
        }
        // Nested lists close as "> >", so the end never reads as a shift operator.
        if (Last() == '>')
            Put(" ");
        Put(">");
        --m_template_depth;
        m_last_name = saved_name;
        m_last_name_length = saved_name_length;
        if (outermost) {
            for (int i = 0; i < count; ++i)
                m_template_args[i] = args[i];
            m_template_arg_count = count;
        }
        return true;
    }

    bool TemplateArg() {
        if (*m_p == 'L')
            return Literal();
        // An argument pack is written flat but counts as one argument. With "IiJcdEE" the text is
        // "<int, char, double>", and "T0_" repeats "char, double". An empty pack writes nothing.
        if (*m_p == 'J') {
            ++m_p;
            for (bool first = true; !Eat('E'); first = false) {
                if (*m_p == '\0')
                    return false;
                if (!first)
                    Put(", ");
                if (!TemplateArg())
                    return false;
            }
            return true;
        }
        return Type();
    }

    // Integer types get their C++ suffix, so "Lj5E" gives "5u" and "Lin3E" gives "-3", the 'n'
    // being the minus sign. Other types are written as a cast, as "(char)65" for "Lc65E".
    bool Literal() {
        ++m_p; // 'L'
        // The argument is a function or an object, given by its own mangled name; parameters are
        // present only when something stands before the 'E'.
        if (m_p[0] == '_' && m_p[1] == 'Z') {
            m_p += 2;
            return Name() && (*m_p == 'E' || Parameters()) && Eat('E');
        }
        const char type = *m_p;
        const char* suffix = nullptr;
        switch (type) {
        case 'i':
            suffix = "";
            break;
        case 'j':
            suffix = "u";
            break;
        case 'l':
            suffix = "l";
            break;
        case 'm':
            suffix = "ul";
            break;
        case 'x':
            suffix = "ll";
            break;
        case 'y':
            suffix = "ull";
            break;
        default:
            break;
        }
        if (type == 'b' && (m_p[1] == '0' || m_p[1] == '1') && m_p[2] == 'E') {
            Put(m_p[1] == '1' ? "true" : "false");
            m_p += 3;
            return true;
        }
        if (suffix) {
            ++m_p;
        } else {
            Put("(");
            if (!Type())
                return false;
            Put(")");
        }
        if (Eat('n'))
            Put("-");
        const char* value = m_p;
        while (*m_p && *m_p != 'E')
            ++m_p;
        PutN(value, static_cast<size_t>(m_p - value));
        if (suffix)
            Put(suffix);
        return Eat('E');
    }

    // "T_" is the first argument and "T0_" the second. An index past the recorded arguments fails,
    // which also covers a parameter that comes before any list is complete.
    bool TemplateParam() {
        ++m_p; // 'T'
        uint32_t index = 0;
        if (!Ordinal(index) || index >= static_cast<uint32_t>(m_template_arg_count))
            return false;
        PutSpan(m_template_args[index]);
        return true;
    }

    bool Substitution() {
        ++m_p; // 'S'
        const char c = *m_p;
        const char* standard = nullptr;
        switch (c) {
        case 'a':
            standard = "std::allocator";
            break;
        case 'b':
            standard = "std::basic_string";
            break;
        case 's':
            standard = "std::string";
            break;
        case 'i':
            standard = "std::istream";
            break;
        case 'o':
            standard = "std::ostream";
            break;
        case 'd':
            standard = "std::iostream";
            break;
        default:
            break;
        }
        if (standard) {
            ++m_p;
            Put(standard);
            // Skips "std::", which all the texts above start with, so that a constructor after
            // "Sa" is named "allocator".
            m_last_name = standard + 5;
            m_last_name_length = std::strlen(m_last_name);
            return true;
        }
        // References count in base 36 and are shifted by one: "S_" is entry 0, "S0_" entry 1,
        // "SA_" entry 11 and "S10_" entry 37.
        uint32_t index = 0;
        if (!Eat('_')) {
            while ((*m_p >= '0' && *m_p <= '9') || (*m_p >= 'A' && *m_p <= 'Z')) {
                index = index * 36 + static_cast<uint32_t>(*m_p <= '9' ? *m_p - '0' : *m_p - 'A' + 10);
                ++m_p;
                // Stops a long run of digits before the index can wrap round to a valid entry.
                if (index > MAX_SUBSTITUTIONS)
                    return false;
            }
            if (!Eat('_'))
                return false;
            ++index;
        }
        if (index >= static_cast<uint32_t>(m_sub_count))
            return false;
        const size_t start = m_length;
        PutSpan(m_subs[index]);
        // The copied text may name a class whose constructor comes next, and the table keeps just
        // the text, so the last name has to be found in it again.
        SetLastNameFromText(start);
        return true;
    }

    // The last component of a name written from start on ("std::vector<int>" -> "vector").
    void SetLastNameFromText(size_t start) {
        // A "::" counts only outside angle brackets: "std::vector<std::string>" gives "vector".
        // Each one found also resets the end, so in "A<int>::B" the cut at the first '<' is undone
        // and "B" remains.
        size_t name = start;
        size_t end = m_length;
        int depth = 0;
        for (size_t i = start; i < m_length; ++i) {
            const char c = m_out[i];
            if (c == '<' && depth++ == 0)
                end = i;
            else if (c == '>')
                --depth;
            else if (depth == 0 && c == ':' && i + 1 < m_length && m_out[i + 1] == ':')
                name = i + 2, end = m_length;
        }
        // Points into the output, which is sound because text already written there stays as it
        // is.
        m_last_name = m_out + name;
        m_last_name_length = end > name ? end - name : 0;
    }

    // Writes one type, adding modifiers after the type they apply to. Inner types are recorded
    // before the outer ones: "PKc" first records "char const", then "char const*". A case that
    // leaves the switch with break gets its full text recorded at the end; one that returns
    // directly has been recorded already or must not be.
    bool Type() {
        DepthGuard guard(m_depth);
        if (m_depth > MAX_DEPTH)
            return false;
        const size_t start = m_length;
        const char c = *m_p;
        if (const char* builtin = BuiltinType(c)) {
            ++m_p;
            Put(builtin);
            return true;
        }
        switch (c) {
        case 'D':
            if (const char* builtin = BuiltinDType(m_p[1])) {
                m_p += 2;
                Put(builtin);
                return true;
            }
            if (m_p[1] != 'p')
                return false;
            m_p += 2;
            if (!Type())
                return false;
            Put("...");
            break;
        case 'u':
            ++m_p;
            if (!SourceName())
                return false;
            break;
        case 'r':
        case 'V':
        case 'K': {
            bool is_const = false;
            bool is_volatile = false;
            bool is_restrict = false;
            // A run of qualifiers makes one recorded type, not one for each letter, and is written
            // in a fixed order whatever the order in the symbol.
            for (;; ++m_p) {
                if (*m_p == 'K')
                    is_const = true;
                else if (*m_p == 'V')
                    is_volatile = true;
                else if (*m_p == 'r')
                    is_restrict = true;
                else
                    break;
            }
            if (!Type())
                return false;
            if (is_const)
                Put(" const");
            if (is_volatile)
                Put(" volatile");
            if (is_restrict)
                Put(" restrict");
            break;
        }
        case 'P':
        case 'R':
        case 'O':
            ++m_p;
            if (!Type())
                return false;
            Put(c == 'P' ? "*" : c == 'R' ? "&" : "&&");
            break;
        case 'F':
            ++m_p;
            // 'Y' marks a function with C linkage, which is not shown in the text.
            Eat('Y');
            if (!Type())
                return false;
            Put(" ");
            if (!Parameters())
                return false;
            if (*m_p == 'R' || *m_p == 'O')
                ++m_p;
            if (!Eat('E'))
                return false;
            break;
        case 'A': {
            ++m_p;
            uint32_t size = 0;
            // The size may be missing: "A10_i" gives "int [10]" and "A_i" gives "int []".
            const bool sized = Number(size);
            if (!Eat('_') || !Type())
                return false;
            Put(" [");
            if (sized)
                PutNumber(size);
            Put("]");
            break;
        }
        case 'M': {
            ++m_p;
            const size_t class_start = m_length;
            if (!Type())
                return false;
            const Span owner{class_start, m_length - class_start};
            Put(" ");
            if (!Type())
                return false;
            Put(" ");
            PutSpan(owner);
            Put("::*");
            break;
        }
        case 'T':
            if (!TemplateParam())
                return false;
            if (*m_p == 'I') {
                // A template parameter that itself takes arguments is recorded twice, first bare
                // and then, after the switch, with its arguments.
                AddSubstitution(start);
                if (!TemplateArgs())
                    return false;
            }
            break;
        case 'S':
            // Name records the bare template and this adds the full type: "St6vectorIiE" records
            // "std::vector", then "std::vector<int>".
            if (m_p[1] == 't')
                return Name() && (AddSubstitution(start), true);
            if (!Substitution())
                return false;
            if (*m_p != 'I')
                return true; // a substitution is not added again
            if (!TemplateArgs())
                return false;
            break;
        case 'N':
        case 'Z':
            if (!Name())
                return false;
            break;
        default:
            // What is left must be a plain name beginning with its length. Other letters are
            // refused, among them the 'X' that opens an expression in a template argument.
            if (!IsDigit(c) || !Name())
                return false;
            break;
        }
        AddSubstitution(start);
        return true;
    }

    // The read position. The input must be terminated, as the terminator is what stops the checks
    // that look a character or two ahead.
    const char* m_p;
    char* m_out;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_overflow = false;
    Span m_subs[MAX_SUBSTITUTIONS];
    int m_sub_count = 0;
    Span m_template_args[MAX_TEMPLATE_ARGS];
    int m_template_arg_count = 0;
    // Not lowered when a list fails, which does no harm because the failure ends the parse.
    int m_template_depth = 0;
    int m_depth = 0;
    // The last source name, for the names of constructors and destructors.
    const char* m_last_name = nullptr;
    size_t m_last_name_length = 0;
};

} // namespace

// True only when the whole name was read and fitted; otherwise out holds an empty string, unless
// it is null or has no room. The buffers must not overlap, because out is cleared before mangled
// is read.
bool DemangleSymbolName(const char* mangled, char* out, size_t capacity) {
    if (!mangled || !out || capacity == 0)
        return false;
    cDemangler demangler(mangled, out, capacity);
    if (demangler.Run())
        return true;
    out[0] = '\0';
    return false;
}
