/*
 * Parses a text .x file into a tree of generic nodes, then walks that tree to fill an XFileInfo.
 * Parser knows only the syntax and gathers each object's numbers, strings and children; Walk finds
 * frames and meshes, and ReadMesh uses Values to split the flat numbers into counted lists. The
 * first failure stops the work, and its reason travels back through the error string.
 */
#include "tools/resgen/MeshXReader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace resgen {

namespace {

// Numbers, strings and children are kept in separate lists, so the order between the kinds is
// lost; within each kind it is file order.
struct Node {
    std::string type, name;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<std::unique_ptr<Node>> children;
};

// A recursive descent parser with one position shared by its methods. It keeps a reference to the
// text, which must outlive it.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    bool Run(std::vector<std::unique_ptr<Node>>& top, std::string& error) {
        // A text shorter than the 16 header characters also compares unequal and is refused here.
        if (s_.compare(0, 16, "xof 0303txt 0032") != 0) return Fail("not a text .x file", error);
        pos_ = 16;
        // A file with nothing after the header succeeds with an empty tree.
        while (Skip()) {
            auto node = std::make_unique<Node>();
            if (!Object(*node, 0, error)) return false;
            top.push_back(std::move(node));
        }
        return true;
    }

private:
    bool Fail(const std::string& why, std::string& error) {
        error = why + " at byte " + std::to_string(pos_);
        return false;
    }
    // Skips blanks, separators and comments; false at the end.
    bool Skip() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            // Commas and semicolons count as blanks, so "3;0,1,2;" reads as the numbers 3, 0, 1,
            // 2. Separators are therefore not verified; only the counts show where a list ends.
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
                ++pos_;
            } else if (c == '#' || (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/')) {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }
    // Moves the position even when it returns false, so an error reports the byte after the
    // rejected word. An empty word or one starting with a digit is refused.
    bool Ident(std::string& out) {
        size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
        out = s_.substr(start, pos_ - start);
        return !out.empty() && !std::isdigit(static_cast<unsigned char>(out[0]));
    }
    bool Object(Node& node, int depth, std::string& error) {
        // Bounds the recursion, so deeply nested input ends in an error rather than exhausting the
        // stack. Top objects have depth 0 and depth 16 is still accepted.
        if (depth > 16) return Fail("nesting too deep", error);
        if (!Ident(node.type)) return Fail("object type expected", error);
        if (!Skip()) return Fail("unexpected end", error);
        // The name is optional: "MeshNormals {" goes straight on, "Frame hull {" reads the name
        // first.
        if (s_[pos_] != '{') {
            if (!Ident(node.name)) return Fail("object name expected", error);
            if (!Skip() || s_[pos_] != '{') return Fail("'{' expected", error);
        }
        ++pos_;
        while (Skip()) {
            char c = s_[pos_];
            if (c == '}') {
                ++pos_;
                return true;
            }
            if (c == '"') {
                size_t end = s_.find('"', pos_ + 1);
                if (end == std::string::npos) return Fail("unterminated string", error);
                node.strings.push_back(s_.substr(pos_ + 1, end - pos_ - 1));
                pos_ = end + 1;
            } else if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
                char* end = nullptr;
                double v = std::strtod(s_.c_str() + pos_, &end);
                // A lone sign converts nothing and leaves end at the start; a value too large for
                // a double, such as 1e999, becomes infinite. Both are refused.
                if (end == s_.c_str() + pos_ || !std::isfinite(v)) return Fail("bad number", error);
                node.numbers.push_back(v);
                pos_ = static_cast<size_t>(end - s_.c_str());
            } else if (c == '{') {
                return Fail("references are not written by this tool", error);
            } else {
                // Whatever is left must be a nested object; a stray character fails in its Ident
                // call.
                auto child = std::make_unique<Node>();
                if (!Object(*child, depth + 1, error)) return false;
                node.children.push_back(std::move(child));
            }
        }
        return Fail("unterminated object " + node.type, error);
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// Reads counted lists out of a node's numbers, in order, and insists on using up all of them.
class Values {
public:
    explicit Values(const Node& n) : v_(n.numbers) {}
    bool Count(uint32_t& out) {
        // Checks that the value is whole and between 0 and 10 million before the cast, which is
        // then exact. Vertex indices pass through the same test.
        if (i_ >= v_.size() || v_[i_] < 0 || v_[i_] != std::floor(v_[i_]) || v_[i_] > 1e7) return false;
        out = static_cast<uint32_t>(v_[i_++]);
        return true;
    }
    bool Floats(size_t n, std::vector<float>& out) {
        // Compares with what remains before reading, so a count larger than the data fails without
        // touching the output.
        if (v_.size() - i_ < n) return false;
        for (size_t k = 0; k < n; ++k) out.push_back(static_cast<float>(v_[i_++]));
        return true;
    }
    bool Vectors(uint32_t n, std::vector<Vec3>& out) {
        std::vector<float> f;
        if (!Floats(size_t{n} * 3, f)) return false;
        for (uint32_t k = 0; k < n; ++k) out.push_back({f[3 * k], f[3 * k + 1], f[3 * k + 2]});
        return true;
    }
    bool Faces(std::vector<std::vector<uint32_t>>& out) {
        uint32_t count;
        if (!Count(count)) return false;
        for (uint32_t f = 0; f < count; ++f) {
            uint32_t k;
            // Testing k against the remaining numbers first keeps a false count from allocating a
            // large face.
            if (!Count(k) || v_.size() - i_ < k) return false;
            std::vector<uint32_t> face(k);
            for (auto& index : face)
                if (!Count(index)) return false;
            out.push_back(std::move(face));
        }
        return true;
    }
    // Without this test, surplus numbers after the last list would go unnoticed.
    bool Done() const { return i_ == v_.size(); }

private:
    const std::vector<double>& v_;
    size_t i_ = 0;
};

// The numbers must be used up exactly: one triangle takes 1 + 9 for its vertices and 1 + 1 + 3 for
// its face, 15 in all. Child objects of other types are ignored, and on failure m stays partly
// filled.
bool ReadMesh(const Node& n, XMeshInfo& m, std::string& error) {
    m.name = n.name;
    Values v(n);
    uint32_t count;
    if (!v.Count(count) || !v.Vectors(count, m.positions) || !v.Faces(m.faces) || !v.Done()) {
        error = "Mesh " + n.name + ": counts do not match the data";
        return false;
    }
    for (const auto& c : n.children) {
        Values cv(*c);
        bool ok = true;
        if (c->type == "MeshNormals") {
            ok = cv.Count(count) && cv.Vectors(count, m.normals) && cv.Faces(m.normalFaces) && cv.Done();
        } else if (c->type == "MeshTextureCoords") {
            ok = cv.Count(count) && cv.Floats(size_t{count} * 2, m.uvs) && cv.Done();
        } else if (c->type == "MeshMaterialList") {
            ++m.materialLists;
            // The list holds the material count, the face count, then one material index per face.
            ok = cv.Count(m.materialCount) && cv.Count(count);
            for (uint32_t k = 0; ok && k < count; ++k) {
                uint32_t index;
                ok = cv.Count(index);
                m.faceMaterials.push_back(index);
            }
            ok = ok && cv.Done();
            for (const auto& mat : c->children) {
                if (mat->type != "Material") continue;
                ++m.materials;
                // Four colour values, the power and two groups of three make 11.
                if (mat->numbers.size() != 11) ok = false;
                for (const auto& t : mat->children)
                    if (t->type == "TextureFilename") {
                        if (t->strings.size() != 1) ok = false;
                        else m.texture = t->strings[0];
                    }
            }
        }
        if (!ok) {
            error = "Mesh " + n.name + ": " + c->type + " counts do not match the data";
            return false;
        }
    }
    return true;
}

// Frames recurse, so meshes come out depth first; objects of other types are passed over along
// with their contents.
bool Walk(const Node& n, XFileInfo& out, std::string& error) {
    if (n.type == "Frame") {
        out.frames.push_back(n.name);
        for (const auto& c : n.children) {
            if (c->type == "FrameTransformMatrix") {
                if (c->numbers.size() != 16) {
                    error = "Frame " + n.name + ": the matrix needs 16 values";
                    return false;
                }
                // Only the first matrix met is kept, but later ones must still have 16 values.
                if (out.transform.empty())
                    for (double d : c->numbers) out.transform.push_back(static_cast<float>(d));
            } else if (!Walk(*c, out, error)) {
                return false;
            }
        }
    } else if (n.type == "Mesh") {
        out.meshes.emplace_back();
        return ReadMesh(n, out.meshes.back(), error);
    }
    return true;
}

}  // namespace

// Results are appended to out, so pass an empty one. A syntax error leaves it untouched, since
// walking starts after the whole text has parsed; a count mismatch may leave it partly filled.
bool ReadXText(const std::string& text, XFileInfo& out, std::string& error) {
    std::vector<std::unique_ptr<Node>> top;
    Parser parser(text);
    if (!parser.Run(top, error)) return false;
    for (const auto& n : top)
        if (!Walk(*n, out, error)) return false;
    return true;
}

}  // namespace resgen
