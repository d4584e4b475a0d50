// Finding the passwords in a server URI without a parser, and masking them.
#include "shown_uri.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "names.h"

namespace engine {
namespace {

constexpr const char* kMask = "***";

struct Span {
    std::size_t begin, end;  // a password's characters in the URI
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%70assword" -> "password"; a '%' without two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The last '@' in [begin, end), or npos.
std::size_t lastAt(const std::string& uri, std::size_t begin, std::size_t end) {
    const std::size_t at = end > begin ? uri.rfind('@', end - 1) : std::string::npos;
    return at != std::string::npos && at >= begin ? at : std::string::npos;
}

// The password of the user information, "user:password@". libpq ends the user information at
// the first '/', but a password holding a '/' or a '?' is still one the user typed: the
// farthest '@' either way ends it.
void addUserInfoPassword(const std::string& uri, std::vector<Span>& spans) {
    const std::size_t scheme = uri.find("://");
    if (scheme == std::string::npos) return;
    const std::size_t begin = scheme + 3;
    const std::size_t slash = std::min(uri.find('/', begin), uri.size());
    const std::size_t question = std::min(uri.find('?', begin), uri.size());
    const std::size_t bySlash = lastAt(uri, begin, slash);
    const std::size_t byQuestion = lastAt(uri, begin, question);
    std::size_t at = bySlash;
    if (at == std::string::npos || (byQuestion != std::string::npos && byQuestion > at))
        at = byQuestion;
    if (at == std::string::npos) return;
    const std::size_t colon = uri.find(':', begin);
    if (colon < at) spans.push_back({colon + 1, at});
    // "user%3Apassword@": no parser splits it, but the user typed a password.
    else if (percentDecoded(std::string_view(uri).substr(begin, at - begin)).find(':') !=
             std::string::npos)
        spans.push_back({begin, at});
}

// The value of every password= query parameter. The parameters follow the first '?' and are
// separated by '&'; a later '?' separates too, so that no value hides a parameter.
void addQueryPasswords(const std::string& uri, std::vector<Span>& spans) {
    std::size_t begin = uri.find('?');
    while (begin != std::string::npos) {
        ++begin;
        const std::size_t end = std::min(uri.find_first_of("&?", begin), uri.size());
        const std::size_t equals = uri.find('=', begin);
        if (equals < end) {
            const std::string name =
                lowerCase(trimmed(percentDecoded(std::string_view(uri).substr(begin, equals - begin))));
            if (name == "password" && end > equals + 1) spans.push_back({equals + 1, end});
        }
        begin = end < uri.size() ? end : std::string::npos;
    }
}

std::vector<Span> passwordSpans(const std::string& uri) {
    std::vector<Span> spans;
    addUserInfoPassword(uri, spans);
    addQueryPasswords(uri, spans);
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.begin < b.begin; });
    return spans;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string shownUri(const std::string& uri) {
    std::string shown;
    std::size_t copied = 0;
    for (const Span& span : passwordSpans(uri)) {
        if (span.begin >= copied) shown += uri.substr(copied, span.begin - copied) + kMask;
        copied = std::max(copied, span.end);  // overlapping passwords are masked as one
    }
    return shown + uri.substr(copied);
}

std::string withoutPasswordsOf(const std::string& uri, const std::string& message) {
    std::string shown = message;
    replaceAll(shown, uri, shownUri(uri));
    std::vector<std::string> secrets;
    for (const Span& span : passwordSpans(uri)) {
        const std::string written = uri.substr(span.begin, span.end - span.begin);
        secrets.push_back(written);
        secrets.push_back(percentDecoded(written));
    }
    // The longest first, so that a password inside another is not half masked.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) replaceAll(shown, secret, kMask);
    return shown;
}

}  // namespace engine
