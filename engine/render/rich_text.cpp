/*
 * Turns text with inline tags into positioned lines of text runs and pictures, and draws them.
 * Reader cuts the string into atoms measured with the renderer's fonts, LineBuilder packs the
 * atoms into lines, and LayoutRichText stacks the lines and shifts them to the wanted alignment.
 * Item boxes start out relative to their own line and become relative to the layout's top-left
 * corner in that last step. DrawTextLayout then places a finished layout at some scale, angle and
 * tint without breaking lines again, so one layout can be drawn many times.
 */
#include "engine/render/rich_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/decimal_text.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr float kSpriteAscent = 0.9f;  // how much of an inline sprite sits above the baseline

// Works byte by byte, so the result has the length of the input; Tag relies on that to use one
// offset in both strings. The cast matters because std::tolower is undefined for negative char
// values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the argument, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    // The slash is stripped at the end too, so a self-closing tag works: the value "3" / with its
    // quotes becomes 3.
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'' || s.back() == '/'))
        s.remove_suffix(1);
    return s;
}

bool ParseFloat(std::string_view s, float& out) {
    return engine::ReadWholeDecimal(s, out);
}

// Gives 0 to 15, or -1 for anything else; callers must rule out -1 before doing arithmetic with
// it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A measured stretch of one look: either text in a single size and colour, or one inline picture.
// The width is in unscaled pixels, and size is the font size or, for a picture, its height.
struct Piece {
    bool sprite = false;
    bool space = false;
    std::string text;
    engine::Sprite picture;
    int size = 0;
    Color color;
    float width = 0.0f;
};

// The unit of line breaking. A word coloured halfway, such as foo<color=red>bar</color>, is one
// group of two pieces, so no line break can fall inside it.
struct Atom {
    enum class Kind { Group, Space, Break } kind = Kind::Group;
    std::vector<Piece> pieces;  // a group: pieces with nothing to break between them; a space: one piece
    int breakSize = 0;          // a break: the font size then, for the height of an empty line
    float Width() const {
        float w = 0.0f;
        for (auto& p : pieces) w += p.width;
        return w;
    }
};

// Reads the text into atoms: groups of glued pieces, spaces and line breaks.
class Reader {
  public:
    // The style's own size and colour form the bottom of the two stacks and are not popped, so
    // back() and front() are valid throughout. The style is kept by reference and must outlive the
    // reader.
    Reader(Renderer& r, const TextStyle& style) : renderer_(r), style_(style) {
        sizes_.push_back(std::max(1, style.FontSize));
        colors_.push_back(style.Color);
        sprites_ = style.SpriteSet.empty() ? nullptr : r.Text().FindSpriteSet(style.SpriteSet);
    }

    // Scanning bytes is fine for UTF-8, since the ASCII characters tested here cannot occur inside
    // a multi-byte character.
    std::vector<Atom> Read(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '<') {
                size_t close = text.find('>', i + 1);
                // A '<' that opens no known tag falls through and is kept as ordinary text, so "1
                // < 2" and "<foo>" show as written.
                if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            if (c == '\n') {
                Break();
            } else if (c == ' ' || c == '\t') {
                Space();
            } else if (c != '\r') {
                // The look is fixed at the piece's first byte. Tags that change size or colour end
                // the piece before they touch the stacks, so a piece cannot mix two looks.
                if (piece_.empty()) {
                    pieceSize_ = sizes_.back();
                    pieceColor_ = colors_.back();
                }
                piece_.push_back(c);
            }
            ++i;
        }
        // The last word has no space or break after it to close it.
        EndGroup();
        return std::move(atoms_);
    }

    int CurrentSize() const { return sizes_.back(); }

  private:
    // Returns true when the tag is consumed and false when it should appear as text. Every false
    // return comes before any state changes, so a rejected tag leaves the current piece whole.
    bool Tag(std::string_view body) {
        std::string tag = Lower(body);
        // These are swallowed without effect and without ending the piece, so "fo<b>o</b>" is
        // still measured as the single piece "foo".
        if (tag == "b" || tag == "i" || tag == "u" || tag == "s" || tag == "/b" || tag == "/i" ||
            tag == "/u" || tag == "/s")
            return true;
        if (tag == "br" || tag == "br/" || tag == "br /") {
            Break();
            return true;
        }
        if (tag == "/color") {
            EndPiece();
            // A surplus closing tag is ignored, as the bottom entry has to stay.
            if (colors_.size() > 1) colors_.pop_back();
            return true;
        }
        if (tag == "/size") {
            EndPiece();
            if (sizes_.size() > 1) sizes_.pop_back();
            return true;
        }
        size_t eq = tag.find('=');
        if (eq == std::string::npos) return false;
        std::string_view name = std::string_view(tag).substr(0, eq);
        // The value is taken from the original body, not the lower-cased copy, because sprite
        // names are compared with their case.
        std::string_view value = Trim(body.substr(eq + 1));
        if (name == "color") {
            Color c;
            if (!ParseTagColor(value, c)) return false;
            EndPiece();
            colors_.push_back(c);
            return true;
        }
        if (name == "size") {
            int size = 0;
            if (!ParseSize(Lower(value), size)) return false;
            EndPiece();
            sizes_.push_back(size);
            return true;
        }
        if (name == "sprite" || name == "sprite index") {
            float index = 0.0f;
            if (!ParseFloat(value, index)) return false;
            // The fraction is dropped, so 2.7 picks picture 2. The tag counts as consumed even if
            // the set has no such picture.
            AddSprite(int(index));
            return true;
        }
        if (name == "sprite name") {
            AddSprite(IndexOfName(value));
            return true;
        }
        return false;
    }

    // Relative sizes refer to the style's size, not to an enclosing size tag, so they do not
    // compound. With a base of 20 and a TagSizeScale of 2: "150%" and "1.5em" give 30, "+4" gives
    // 20 + 4 * 2 = 28, and "12" gives 24.
    bool ParseSize(const std::string& v, int& out) const {
        float base = float(sizes_.front()), n = 0.0f;
        std::string_view s = v;
        // Removed before the other forms are tested, so "+4px" reads as "+4".
        if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
        if (!s.empty() && s.back() == '%') {
            if (!ParseFloat(s.substr(0, s.size() - 1), n)) return false;
            n = base * n / 100.0f;
        } else if (s.size() > 2 && s.substr(s.size() - 2) == "em") {
            if (!ParseFloat(s.substr(0, s.size() - 2), n)) return false;
            n = base * n;
        } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            if (!ParseFloat(s.substr(1), n)) return false;
            n = base + (s.front() == '+' ? n : -n) * style_.TagSizeScale;
        } else {
            if (!ParseFloat(s, n)) return false;
            n *= style_.TagSizeScale;
        }
        // Keeps the result a usable font size: "-30" on a base of 20 with scale 1 would be -10 and
        // becomes 1.
        out = std::clamp(int(std::lround(n)), 1, TextCache::kMaxFontSize);
        return true;
    }

    // The picture of the set whose file name, without folder and extension, is name; -1 if none.
    int IndexOfName(std::string_view name) const {
        if (!sprites_) return -1;
        for (size_t i = 0; i < sprites_->size(); ++i) {
            std::string_view path = (*sprites_)[i].Path;
            size_t slash = path.find_last_of('/');
            std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
            // Cuts at the last dot, so "icons/coin.gold.png" is matched by "coin.gold"; without a
            // dot the whole file name is used. The first match in the set wins.
            stem = stem.substr(0, stem.find_last_of('.'));
            if (stem == name) return int(i);
        }
        return -1;
    }

    void AddSprite(int index) {
        // Text read so far must enter the group first, or the picture would land before it.
        EndPiece();
        // An index outside the set shows nothing, as a missing glyph would.
        if (!sprites_ || index < 0 || index >= int(sprites_->size())) return;
        Piece p;
        p.sprite = true;
        p.picture = (*sprites_)[size_t(index)];
        p.size = sizes_.back();
        p.color = colors_.back();
        Vec2 native = renderer_.Sprites().NativePixelSize(p.picture.Path);
        // A picture without a known size is left out, which also keeps the division below from
        // dividing by zero.
        if (native.x <= 0.0f || native.y <= 0.0f) return;
        // The height equals the font size and the width follows the picture's proportions: 64 x 32
        // at size 20 is 40 wide.
        p.width = float(p.size) * native.x / native.y;
        // Joins the current group, so a picture written against a word stays on that word's line.
        group_.push_back(std::move(p));
    }

    void EndPiece() {
        if (piece_.empty()) return;
        Piece p;
        p.text = std::move(piece_);
        // A moved-from string has unspecified contents, and Read and EndPiece both test piece_ for
        // being empty.
        piece_.clear();
        p.size = pieceSize_;
        p.color = pieceColor_;
        p.width = Measure(p.text, p.size);
        group_.push_back(std::move(p));
    }

    void EndGroup() {
        EndPiece();
        // No empty group is ever emitted; LineBuilder depends on this when it reads
        // pieces.front().
        if (group_.empty()) return;
        Atom a;
        a.kind = Atom::Kind::Group;
        a.pieces = std::move(group_);
        group_.clear();
        atoms_.push_back(std::move(a));
    }

    // Each space or tab becomes its own atom one space wide, so runs of spaces keep their width
    // within a line.
    void Space() {
        EndGroup();
        Atom a;
        a.kind = Atom::Kind::Space;
        Piece p;
        p.space = true;
        p.text = " ";
        p.size = sizes_.back();
        p.color = colors_.back();
        p.width = Measure(" ", p.size);
        a.pieces.push_back(std::move(p));
        atoms_.push_back(std::move(a));
    }

    void Break() {
        EndGroup();
        Atom a;
        a.kind = Atom::Kind::Break;
        a.breakSize = sizes_.back();
        atoms_.push_back(std::move(a));
    }

    // Without a font, or when SDL_ttf fails, the text counts as zero wide and layout goes on.
    float Measure(const std::string& s, int size) {
        TTF_Font* f = renderer_.Text().Font(size);
        int w = 0, h = 0;
        if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.0f;
        return float(w);
    }

    Renderer& renderer_;
    const TextStyle& style_;
    const std::vector<engine::Sprite>* sprites_ = nullptr;
    std::vector<int> sizes_;
    std::vector<Color> colors_;
    // Text flows from piece_ into group_ at a change of look or a picture, and from group_ into
    // atoms_ at a space, a break or the end of the text.
    std::string piece_;
    int pieceSize_ = 0;
    Color pieceColor_;
    std::vector<Piece> group_;
    std::vector<Atom> atoms_;
};

// Byte length of the first `count` UTF-8 characters of s.
size_t Utf8Prefix(std::string_view s, int count) {
    size_t i = 0;
    for (int n = 0; n < count && i < s.size(); ++n) {
        // Takes the lead byte and then its continuation bytes (10xxxxxx), so a cut does not split
        // a character: for "éa" and a count of 1 the result is 2.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Collects atoms into line_ until the line is full or broken, then EndLine turns it into a
// TextLine. Finish must come last and once, since it closes the open line and moves the result
// out.
class LineBuilder {
  public:
    LineBuilder(Renderer& r, const TextStyle& style, float maxWidth)
        : renderer_(r), style_(style), maxWidth_(maxWidth), wrap_(style.Wrap && maxWidth > 0.0f) {}

    void Add(const Atom& a) {
        switch (a.kind) {
            case Atom::Kind::Break:
                // Spaces before a break are dropped, so they do not widen the line and upset
                // centred or right-aligned text.
                pending_.clear();
                pendingWidth_ = 0.0f;
                // Not marked as wrapped, so spaces that start the next line are kept as
                // indentation.
                EndLine(a.breakSize, false);
                break;
            case Atom::Kind::Space:
                // The space a line was broken at is not carried to the start of the next line.
                if (line_.empty() && afterWrap_) break;
                // Spaces wait here until the next group is known to fit; if it wraps instead, they
                // vanish with the line end.
                pending_.push_back(a.pieces.front());
                pendingWidth_ += a.pieces.front().width;
                break;
            case Atom::Kind::Group:
                AddGroup(a);
                break;
        }
    }

    // Closes the open line even when it is empty, so "a\n" yields two lines. The size gives such
    // an empty last line its height.
    std::vector<TextLine> Finish(int size) {
        EndLine(size, false);
        return std::move(lines_);
    }

  private:
    void AddGroup(const Atom& a) {
        float w = a.Width();
        // The small tolerance absorbs float rounding. In a box of 100, with x_ at 60, a space of 5
        // and a word of 40, the sum of 105 wraps. On an empty line wrapping would gain nothing, so
        // the group stays.
        if (wrap_ && !line_.empty() && x_ + pendingWidth_ + w > maxWidth_ + 0.01f) {
            pending_.clear();
            pendingWidth_ = 0.0f;
            EndLine(a.pieces.front().size, true);
        }
        for (auto& p : pending_) line_.push_back(p);
        x_ += pendingWidth_;
        pending_.clear();
        pendingWidth_ = 0.0f;

        // A single word wider than the box is cut between characters.
        if (wrap_ && a.pieces.size() == 1 && !a.pieces[0].sprite && x_ + w > maxWidth_ + 0.01f) {
            Piece rest = a.pieces[0];
            TTF_Font* f = renderer_.Text().Font(rest.size);
            // With 10-pixel characters, a 25-character word in a 100-pixel box gives two full
            // lines of 10; the last 5 stay on the open line, where the next word may follow.
            while (f && x_ + rest.width > maxWidth_ + 0.01f) {
                int extent = 0, count = 0;
                TTF_MeasureUTF8(f, rest.text.c_str(), std::max(0, int(maxWidth_ - x_)), &extent, &count);
                // Nothing fits beside what is already there, such as indentation, so the word is
                // tried again on a fresh line.
                if (count <= 0 && !line_.empty()) {
                    EndLine(rest.size, true);
                    continue;
                }
                // At least one character is taken even if the box is narrower than it; otherwise
                // the loop would not advance.
                size_t cut = Utf8Prefix(rest.text, std::max(1, count));
                if (cut >= rest.text.size()) break;
                Piece head = rest;
                head.text = rest.text.substr(0, cut);
                head.width = MeasureText(head.text, head.size);
                line_.push_back(head);
                x_ += head.width;
                rest.text.erase(0, cut);
                // Measured again instead of subtracting, because kerning makes widths of parts not
                // add up exactly.
                rest.width = MeasureText(rest.text, rest.size);
                EndLine(rest.size, true);
            }
            line_.push_back(rest);
            x_ += rest.width;
            return;
        }
        // Groups of several pieces and lone pictures are placed whole, even when they stick out
        // past the box.
        for (auto& p : a.pieces) line_.push_back(p);
        x_ += w;
    }

    float MeasureText(const std::string& s, int size) {
        TTF_Font* f = renderer_.Text().Font(size);
        int w = 0, h = 0;
        if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.0f;
        return float(w);
    }

    // Builds the line in passes: merge pieces into items, find the largest ascent and line skip,
    // then set every item on the shared baseline. The baseline must be known before any vertical
    // position can be.
    void EndLine(int emptySize, bool wrapped) {
        TextLine line;
        // Neighbouring text of one look becomes one run: one texture, kerned as a whole.
        for (auto& p : line_) {
            if (!p.sprite && !line.Items.empty() && !line.Items.back().IsSprite &&
                line.Items.back().FontSize == p.size && line.Items.back().Color == p.color) {
                line.Items.back().Text += p.text;
                continue;
            }
            TextItem item;
            item.IsSprite = p.sprite;
            item.Text = p.text;
            item.Sprite = p.picture;
            item.FontSize = p.size;
            item.Color = p.color;
            item.Box.w = p.width;
            line.Items.push_back(std::move(item));
        }
        float ascent = 0.0f, skip = 0.0f;
        auto metrics = [&](int size, bool sprite) {
            TTF_Font* f = renderer_.Text().Font(size);
            float a = sprite ? kSpriteAscent * size : (f ? float(TTF_FontAscent(f)) : float(size));
            ascent = std::max(ascent, a);
            skip = std::max(skip, f ? float(TTF_FontLineSkip(f)) : float(size));
        };
        // An empty line has no items to take a height from, so it uses the font size in force
        // there.
        if (line.Items.empty()) metrics(emptySize, false);
        float x = 0.0f;
        for (auto& item : line.Items) {
            metrics(item.FontSize, item.IsSprite);
            // A merged item still carries the width of its first piece, so the whole run is
            // measured afresh.
            if (!item.IsSprite) item.Box.w = MeasureText(item.Text, item.FontSize);
            item.Box.x = x;
            x += item.Box.w;
        }
        line.Width = x;
        line.Height = skip * style_.LineSpacing;
        for (auto& item : line.Items) {
            if (item.IsSprite) {
                item.Box.h = float(item.FontSize);
                // The picture reaches a tenth of its size below the baseline: with a line ascent
                // of 30 and size 20 it spans 12 to 32.
                item.Box.y = ascent - kSpriteAscent * item.FontSize;
            } else {
                TTF_Font* f = renderer_.Text().Font(item.FontSize);
                item.Box.h = f ? float(TTF_FontHeight(f)) : float(item.FontSize);
                // Smaller text moves down to share the baseline: an ascent of 15 in a line with an
                // ascent of 30 starts at y = 15.
                item.Box.y = ascent - (f ? float(TTF_FontAscent(f)) : float(item.FontSize));
            }
        }
        lines_.push_back(std::move(line));
        line_.clear();
        x_ = 0.0f;
        // Tells Add whether spaces at the start of the next line are leftovers of a wrap or
        // intended.
        afterWrap_ = wrapped;
    }

    Renderer& renderer_;
    const TextStyle& style_;
    float maxWidth_;
    bool wrap_;
    std::vector<Piece> line_;
    std::vector<Piece> pending_;
    float pendingWidth_ = 0.0f;
    // Width of line_ alone; the spaces still in pending_ are counted in pendingWidth_.
    float x_ = 0.0f;
    bool afterWrap_ = false;
    std::vector<TextLine> lines_;
};

}  // namespace

// Accepts the names below or '#' with 3, 4, 6 or 8 hex digits, in either case and with quotes
// around them. On failure out is left untouched, so callers can treat the tag as plain text.
bool ParseTagColor(std::string_view value, Color& out) {
    static const std::pair<const char*, unsigned> kNames[] = {
        {"black", 0x000000},  {"blue", 0x0000FF}, {"green", 0x00FF00}, {"orange", 0xFF8000},
        {"purple", 0xA020F0}, {"red", 0xFF0000},  {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    };
    std::string v = Lower(Trim(value));
    if (v.empty()) return false;
    if (v[0] != '#') {
        for (auto& [name, rgb] : kNames)
            if (v == name) {
                out = Color::Hex(rgb);
                return true;
            }
        return false;
    }
    std::string hex = v.substr(1);
    // Checked up front so that the two helpers below cannot meet a -1.
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    auto byteAt = [&](size_t i) { return float(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // Multiplying by 17 repeats the digit, as the short form means: 8 becomes 0x88 = 136, and f
    // becomes 255.
    auto nibbleAt = [&](size_t i) { return float(HexDigit(hex[i]) * 17) / 255.0f; };
    switch (hex.size()) {
        case 3:
            out = {nibbleAt(0), nibbleAt(1), nibbleAt(2), 1.0f};
            return true;
        case 4:
            out = {nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3)};
            return true;
        case 6:
            out = {byteAt(0), byteAt(2), byteAt(4), 1.0f};
            return true;
        case 8:
            out = {byteAt(0), byteAt(2), byteAt(4), byteAt(6)};
            return true;
        default:
            return false;
    }
}

// A box side of zero or less means that side takes its size from the content; a width of zero or
// less also turns wrapping off.
TextLayout LayoutRichText(Renderer& renderer, std::string_view text, const TextStyle& style, Vec2 box) {
    TextLayout layout;
    if (text.empty()) {
        layout.BoxSize = {std::max(0.0f, box.x), std::max(0.0f, box.y)};
        return layout;
    }
    Reader reader(renderer, style);
    std::vector<Atom> atoms = reader.Read(text);
    LineBuilder builder(renderer, style, box.x);
    for (auto& a : atoms) builder.Add(a);
    // Any size tag left open still applies at the end of the text, hence the reader's size and not
    // the style's.
    layout.Lines = builder.Finish(reader.CurrentSize());

    float width = 0.0f, height = 0.0f;
    for (auto& line : layout.Lines) {
        line.Top = height;
        height += line.Height;
        width = std::max(width, line.Width);
    }
    layout.ContentSize = {width, height};
    layout.BoxSize = {box.x > 0.0f ? box.x : width, box.y > 0.0f ? box.y : height};

    // The shift goes negative when the content is taller than the box: 140 in a box of 100 gives
    // -20 for the middle, spilling equally above and below, and -40 for the bottom.
    float vshift = style.VAlign == VerticalAlign::Top      ? 0.0f
                   : style.VAlign == VerticalAlign::Middle ? (layout.BoxSize.y - height) * 0.5f
                                                           : layout.BoxSize.y - height;
    for (auto& line : layout.Lines) {
        float hshift = style.HAlign == HorizontalAlign::Left     ? 0.0f
                       : style.HAlign == HorizontalAlign::Center ? (layout.BoxSize.x - line.Width) * 0.5f
                                                                 : layout.BoxSize.x - line.Width;
        // Must come before the item loop, which adds the final line.Top to each box.
        line.Top += vshift;
        for (auto& item : line.Items) {
            item.Box.x += hshift;
            item.Box.y += line.Top;
        }
    }
    return layout;
}

void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Vec2 topLeft, float scale, Color tint,
                    float angle, Vec2 pivot) {
    bool turned = std::fabs(angle) >= 0.01f;
    for (auto& line : layout.Lines)
        for (auto& item : line.Items) {
            SDL_FRect dst{topLeft.x + item.Box.x * scale, topLeft.y + item.Box.y * scale, 0.0f, 0.0f};
            // SDL takes the centre relative to the destination's corner. Converting one shared
            // pivot for each item makes the label turn as a whole: pivot (100, 50) and dst (80,
            // 40) give (20, 10).
            SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
            if (item.IsSprite) {
                dst.w = item.Box.w * scale;
                dst.h = item.Box.h * scale;
                // Inline pictures keep their own colours; only the fading of the label reaches them.
                renderer.DrawSprite(item.Sprite, dst, Color{1, 1, 1, item.Color.a} * tint, angle,
                                    turned ? &center : nullptr);
                continue;
            }
            if (item.Text.find_first_not_of(' ') == std::string::npos) continue;  // nothing to see
            TextCache::Run run = renderer.Text().GetRun(item.Text, item.FontSize);
            if (!run.Texture) continue;
            // The size comes from the run's texture, not the layout box, so the picture of the
            // text is not stretched to fit.
            dst.w = float(run.Width) * scale;
            dst.h = float(run.Height) * scale;
            // The run is fetched by text and size alone; colour is applied here, so fading or
            // recolouring needs no new layout.
            renderer.DrawTexture(run.Texture, dst, item.Color * tint, angle, turned ? &center : nullptr);
        }
}

// Lays the text out on each call. For text that seldom changes, keeping a layout and calling
// DrawTextLayout avoids that work.
void DrawRichText(Renderer& renderer, std::string_view text, const TextStyle& style, const SDL_FRect& rect) {
    TextLayout layout = LayoutRichText(renderer, text, style, {rect.w, rect.h});
    DrawTextLayout(renderer, layout, {rect.x, rect.y});
}

}  // namespace engine
