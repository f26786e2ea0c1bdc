/*
 * Cuts template text into words, takes a braced command apart into its name and parameters, and
 * puts values and parameters into a form that the same rules read back. Nothing is kept between
 * calls: the scanners take an offset and return the one to go on from. The two directions have to
 * agree. The characters EscapeValue doubles are pairs that WordEnd steps over as text, and the
 * quotes QuoteParam doubles are the ones ParseCommand folds back into one.
 */
#include "reports/TemplateSyntax.h"

#include "reports/TemplateParams.h"

namespace movra::reports {

std::size_t WordEnd(std::string_view t, std::size_t p) {
    while (p < t.size() && IsBlank(t[p]))
        ++p;
    int braces = 0;
    bool angle = false, quote = false;
    while (p < t.size()) {
        const char ch = t[p];
        if (ch == '\t' || ch == '\f' || ch == '\r' || ch == '\n')
            break; // a line end also ends an unclosed command or variable
        if (braces > 0) {
            // Braces inside a quoted parameter are not counted, so {A("}")} stays one word.
            if (quote) {
                if (ch == '"')
                    quote = false;
            } else if (ch == '"') {
                quote = true;
            } else if (ch == '{') {
                ++braces;
            } else if (ch == '}') {
                --braces;
            }
        } else if (angle) {
            if (ch == '>')
                angle = false;
        } else if (IsBlank(ch)) {
            break;
        } else if (ch == '{') {
            // A doubled "{{" is text and opens no command; both characters are passed so that the
            // second is not taken for an opening brace.
            if (p + 1 < t.size() && t[p + 1] == '{')
                ++p;
            else
                braces = 1;
        } else if (ch == '<') {
            if (p + 1 < t.size() && t[p + 1] == '<')
                ++p;
            else
                angle = true;
        }
        ++p;
    }
    return p;
}

// On npos `out` may be partly filled, for the name is stored before the parameters are read; use
// it only after a successful return.
std::size_t ParseCommand(const std::string& word, std::size_t pos, TCommandText& out) {
    auto& params = out.params;
    params.clear();
    out.quoted.clear();
    std::size_t i = pos + 1;
    while (i < word.size() && word[i] != '(' && word[i] != ')' && word[i] != ',' && word[i] != '}')
        ++i;
    if (i >= word.size())
        return std::string::npos;
    out.name = Upper(Trim(std::string_view(word).substr(pos + 1, i - pos - 1)));
    if (word[i] == '(') {
        ++i;
        std::string cur;
        bool quote = false, quoted = false;
        // Commas inside nested parentheses belong to the parameter: "{F(a(b,c),d)}" gives "a(b,c)"
        // and "d".
        int depth = 0;
        for (;; ++i) {
            if (i >= word.size())
                return std::string::npos;
            const char c = word[i];
            if (quote) {
                if (c == '"') {
                    // Two quotes in a row inside a quoted parameter stand for one quote character.
                    if (i + 1 < word.size() && word[i + 1] == '"') {
                        cur += '"';
                        ++i;
                    } else {
                        quote = false;
                    }
                } else {
                    cur += c;
                }
            } else if (c == '"') {
                quote = quoted = true;
            } else if (c == '(') {
                ++depth;
                cur += c;
            } else if (c == ')' && depth > 0) {
                --depth;
                cur += c;
            } else if (c == ')' || (c == ',' && depth == 0)) {
                params.push_back(quoted ? cur : Trim(cur));
                out.quoted.push_back(quoted);
                cur.clear();
                quoted = false;
                if (c == ')') {
                    ++i;
                    break;
                }
            } else {
                cur += c;
            }
        }
    }
    const auto close = word.find('}', i);
    if (close == std::string::npos)
        return std::string::npos;
    out.raw = word.substr(pos, close - pos);
    // The loop stores one empty parameter for "()", which is dropped here so that "{NAME()}"
    // counts as having none.
    if (params.size() == 1 && params[0].empty())
        params.clear();
    return close + 1;
}

std::string EscapeValue(const std::string& v, bool templateText) {
    std::string out;
    out.reserve(v.size() + 8);
    for (char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            continue;
        if (c == '<') {
            // Doubled in both modes, since a single '<' would open a variable.
            out += "<<";
        } else if (!templateText && c == '{') {
            out += "{{";
        } else if (!templateText && b < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string QuoteParam(const std::string& p) {
    // The blank is in the set because unquoted parameters are trimmed when read. For example, a"b
    // becomes "a""b".
    if (p.find_first_of(",(){}\" <") == std::string::npos)
        return p;
    std::string out = "\"";
    for (char c : p) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace movra::reports
