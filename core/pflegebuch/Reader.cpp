// The reader of the exchange file. It walks the document once as nlohmann/json's SAX events
// and fills the record as it goes, so that memory stays a small multiple of the text (a
// document tree of a large record would take several times the text by itself); each event is
// judged against the field tables below, and the first fault ends the reading with its path.
//
// The Version decides which reader applies. JSON does not order an object's fields, so a file may
// name its Version after its data: a fault in the data before the Version is known is kept, and
// the walk only looks for "Format" and "Version" from there on, which then decide what is said.
// Version 1 is the only one so far; a later one gets its own field tables and, where the data
// comes before the Version, a second walk.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <span>
#include <unordered_map>

#include "Catalogue.hpp"
#include "Exchange.hpp"

namespace kolvaron::pflegebuch {

// Counts the bytes that are not UTF-8 continuation bytes (bit pattern 10xxxxxx): "ü" is C3 BC and
// counts once. It does not check that the text is valid UTF-8. The name length and the column of a
// syntax fault both rest on it.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

namespace {

using json = nlohmann::json;

// The kinds of object and list that the walk can be inside. Machines and Checks are the lists; the
// others are objects with a field table.
enum class Frame : std::uint8_t {
    Root,
    Machines,
    Machine,
    Intervals,
    Checks,
    Check,
    Visual,
    Reading,
    Refill
};

// An enumerator is at once the index into the table below it and the bit in Level::seen, so both
// must keep the same order. Format and Version must also stay at the front, because end_object
// tells them from the data fields by first <= rVersion.
enum RootField { rFormat, rVersion, rMaschinen, rPruefungen };
constexpr std::string_view RootFields[] = {"Format", "Version", "Maschinen", "Pruefungen"};

enum MachineField {
    mId,
    mName,
    mNummer,
    mKuehlschmierstoff,
    mVerantwortlich,
    mBehaeltervolumen,
    mSollkonzentration,
    mToleranz,
    mRefraktometerfaktor,
    mPhMin,
    mPhMax,
    mPhErstbefuellung,
    mIntervalle,
    mArchiviert,
    mGeaendert
};
// Names are matched exactly, capitals included. The order also decides which of several missing
// fields is reported: the one listed first.
constexpr std::string_view MachineFields[] = {"id",
                                              "Name",
                                              "Nummer",
                                              "Kuehlschmierstoff",
                                              "Verantwortlich",
                                              "Behaeltervolumen",
                                              "Sollkonzentration",
                                              "Toleranz",
                                              "Refraktometerfaktor",
                                              "pHMin",
                                              "pHMax",
                                              "pHErstbefuellung",
                                              "Intervalle",
                                              "archiviert",
                                              "geaendert"};

enum IntervalField { iSichtpruefung, iKonzentration, iPh, iNitrit };
constexpr std::string_view IntervalFields[] = {"Sichtpruefung", "Konzentration", "pH", "Nitrit"};

enum CheckField {
    cId,
    cMaschine,
    cZeitpunkt,
    cPruefer,
    cSichtpruefung,
    cRefraktometer,
    cKonzentration,
    cPh,
    cNitrit,
    cNitrat,
    cHaerte,
    cKeimzahl,
    cNachfuellung,
    cBemerkung,
    cGeaendert
};
constexpr std::string_view CheckFields[] = {"id",
                                            "Maschine",
                                            "Zeitpunkt",
                                            "Pruefer",
                                            "Sichtpruefung",
                                            "Refraktometer",
                                            "Konzentration",
                                            "pH",
                                            "Nitrit",
                                            "Nitrat",
                                            "Haerte",
                                            "Keimzahl",
                                            "Nachfuellung",
                                            "Bemerkung",
                                            "geaendert"};

enum VisualField { vAuffaellig, vBemerkung };
constexpr std::string_view VisualFields[] = {"auffaellig", "Bemerkung"};
enum ReadingField { aAblesung, aFaktor, aVerduennt };
constexpr std::string_view ReadingFields[] = {"Ablesung", "Faktor", "verduennt"};
enum RefillField { nLiter, nMischkonzentration };
constexpr std::string_view RefillFields[] = {"Liter", "Mischkonzentration"};

// Fields 0 to 31 fit into the mask; the longest tables here have 15. A table with more than 32
// fields would need a wider type here, in Level::seen and in RequiredOf.
constexpr std::uint32_t Bit(int field) { return std::uint32_t{1} << field; }

// The span refers to the constant tables, so it stays valid after the call. The two lists have no
// named fields and give an empty one.
std::span<const std::string_view> FieldsOf(Frame frame) {
    switch (frame) {
        case Frame::Root:
            return RootFields;
        case Frame::Machine:
            return MachineFields;
        case Frame::Intervals:
            return IntervalFields;
        case Frame::Check:
            return CheckFields;
        case Frame::Visual:
            return VisualFields;
        case Frame::Reading:
            return ReadingFields;
        case Frame::Refill:
            return RefillFields;
        case Frame::Machines:
        case Frame::Checks:
            break;
    }
    return {};
}

// The fields that must be named at least once. A null counts as named here and is judged by the
// field's own check: a Name of null is not missing, but it is not a text.
std::uint32_t RequiredOf(Frame frame) {
    switch (frame) {
        case Frame::Root:
            return Bit(rFormat) | Bit(rVersion) | Bit(rMaschinen) | Bit(rPruefungen);
        case Frame::Machine:
            return Bit(mId) | Bit(mName) | Bit(mBehaeltervolumen) | Bit(mSollkonzentration) |
                   Bit(mGeaendert);
        case Frame::Check:
            return Bit(cId) | Bit(cMaschine) | Bit(cZeitpunkt) | Bit(cGeaendert);
        case Frame::Visual:
            return Bit(vAuffaellig);
        case Frame::Reading:
            return Bit(aAblesung);
        case Frame::Refill:
            return Bit(nLiter) | Bit(nMischkonzentration);
        // Intervals has no required field: what is left out keeps its default.
        default:
            return 0;
    }
}

bool IsArray(Frame frame) { return frame == Frame::Machines || frame == Frame::Checks; }

// One open object or list. The levels on the stack serve both as the state of the walk and as the
// path for a fault, since each remembers the field or element it is at.
struct Level {
    Frame frame;
    int field = -1;          // objects: the field whose value comes next
    std::uint32_t seen = 0;  // objects: the fields met so far
    std::size_t count = 0;   // arrays: the elements begun so far
};

// One shape for what the different events bring, so that a field's check can judge a wrong type as
// well as a wrong value.
struct Value {
    // Compound: an object or a list where a plain value belongs.
    enum Type { Null, Bool, Number, String, Compound } type = Null;
    bool boolean = false;
    double number = 0;
    // Set for numbers without a fraction, however they are written: 30 and 30.0 both count as
    // whole.
    bool integral = false;
    // Borrowed from the parser for the length of the event. Text moves the content out, so it must
    // not be read again after that.
    std::string* text = nullptr;
};

std::string Reason(TextId id, TextArguments arguments = {}) { return Formatted(id, arguments); }

// key notes which field comes next, and a plain value goes through OnValue to the check of the
// current frame. An object or list pushes a Level. When an object ends, its required fields and
// EndOf are checked, and a good machine or check is moved into the record. An event that returns
// false ends the parse.
class Handler final : public nlohmann::json_sax<json> {
  public:
    // The tables nest four levels deep at most (root, list, element, inner object). Anything
    // deeper raises skipDepth_ and not the stack, so hostile or odd nesting costs no memory here.
    explicit Handler(std::string_view text) : text_(text) { stack_.reserve(8); }

    CareRecord record;
    std::optional<ReadError> error;
    // 0 until Version has been read; a valid one starts at 1, so version != 0 serves as the test
    // for it.
    int version = 0;

    bool null() override { return OnValue({}); }
    bool boolean(bool b) override {
        Value v;
        v.type = Value::Bool;
        v.boolean = b;
        return OnValue(v);
    }
    // As a double, a whole number of any size can be compared with the limits without overflow.
    bool number_integer(number_integer_t n) override { return OnNumber(double(n), true); }
    bool number_unsigned(number_unsigned_t n) override { return OnNumber(double(n), true); }
    bool number_float(number_float_t x, const string_t&) override {
        return OnNumber(x, std::isfinite(x) && x == std::floor(x));
    }
    bool string(string_t& s) override {
        Value v;
        v.type = Value::String;
        v.text = &s;
        return OnValue(v);
    }
    // JSON text has no binary values; the interface demands the function all the same.
    bool binary(binary_t&) override {
        Fail(Path(stack_.size()), Reason(TextId::Pflegebuch_Read_NotAText));
        return !stop_;
    }

    bool start_object(std::size_t) override;
    bool key(string_t& k) override;
    bool end_object() override;
    bool start_array(std::size_t) override;
    bool end_array() override {
        // Inside skipped content the stack did not grow, so only the depth is taken back. A list
        // needs no check at its end: an empty one is valid.
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override;

  private:
    bool OnNumber(double x, bool integral) {
        Value v;
        v.type = Value::Number;
        v.number = x;
        v.integral = integral;
        return OnValue(v);
    }
    bool OnValue(const Value& v);
    bool RootValue(int field, const Value& v);
    bool MachineValue(int field, const Value& v);
    bool IntervalValue(int field, const Value& v);
    bool CheckValue(int field, const Value& v);
    bool VisualValue(int field, const Value& v);
    bool ReadingValue(int field, const Value& v);
    bool RefillValue(int field, const Value& v);
    bool EndOf(Level& level);
    // An object or list where the field wants a plain value: the field's own reason, and its
    // contents are skipped.
    bool CompoundWhereValue() {
        // No field check accepts Compound, so OnValue records the reason that fits the field, such
        // as "not a number" for a list in pH.
        Value v;
        v.type = Value::Compound;
        OnValue(v);
        // Must come after OnValue, which returns at once while skipDepth_ is above 0 and would
        // then record nothing. The 1 stands for the container just opened; its end event takes it
        // back.
        skipDepth_ = 1;
        return !stop_;
    }

    // The path of the value at depth levels: each level's field or element index.
    std::string Path(std::size_t levels) const {
        // With the root at Maschinen, the list at its third element and the machine at Name, all
        // levels give "$.Maschinen[2].Name"; one level fewer gives "$.Maschinen[2]".
        std::string path = "$";
        for (std::size_t d = 0; d < levels && d < stack_.size(); ++d) {
            const Level& l = stack_[d];
            if (IsArray(l.frame)) {
                // count is raised when an element begins, so the current index is count - 1.
                // Before the first element there is no index, and the path ends at the list.
                if (l.count > 0) {
                    // (Appended piece by piece: GCC 12 warns of "[" + text at -O3.)
                    path += '[';
                    path += std::to_string(l.count - 1);
                    path += ']';
                }
            } else if (l.field >= 0) {
                path += '.';
                path += FieldsOf(l.frame)[static_cast<std::size_t>(l.field)];
            }
        }
        return path;
    }
    std::string ValuePath() const { return Path(stack_.size()); }
    // Replaces the top level's own field by the given name, for fields that are unknown or missing
    // and so have no place in Level::field. Needs at least one open level.
    std::string FieldPath(std::string_view name) const {
        std::string path = Path(stack_.size() - 1);
        path += '.';
        path += name;
        return path;
    }

    // A fault in the data. Once Format and Version are known it ends the reading; before, it is
    // kept while the walk looks for them (see the top of this file). The value checks return
    // whether the value was good; the events return whether the walk goes on (!stop_).
    bool Fail(std::string path, std::string reason) {
        // The first data fault stands; later ones do not replace it.
        if (!error) error = ReadError{std::move(path), std::move(reason)};
        if (formatSeen_ && version != 0)
            stop_ = true;
        else
            skipping_ = true;
        // False in both cases, so that a check can end with "return Fail(...)". Whether the walk
        // goes on is told by stop_ alone.
        return false;
    }
    // A fault in Format or Version: it says what the file is, so it is what is said.
    bool Decisive(std::string path, std::string reason) {
        // Overwrites a data fault kept earlier, unlike Fail.
        error = ReadError{std::move(path), std::move(reason)};
        stop_ = true;
        return false;
    }

    // The value as a number in the float range the rules compute in.
    bool Number(const Value& v, double& out) {
        if (v.type != Value::Number)
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotANumber));
        // The rules cast to float, and a larger double would not fit. Written as a negated
        // comparison, the test turns away NaN as well.
        if (!(std::fabs(v.number) <= FLT_MAX))
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_TooLargeNumber));
        out = v.number;
        return true;
    }
    bool Text(const Value& v, std::string& out, bool nullable) {
        // An absent text and an empty one are the same in the record: null becomes "".
        if (v.type == Value::Null && nullable) {
            out.clear();
            return true;
        }
        if (v.type != Value::String)
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotAText));
        out = std::move(*v.text);
        return true;
    }
    // Refuses null and the empty text. Whether an id is unique or refers to a machine can be told
    // only from the whole record, in ReadCareRecord.
    bool Id(const Value& v, std::string& out) {
        if (!Text(v, out, false)) return false;
        if (out.empty() && v.type == Value::String)
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_EmptyId));
        return true;
    }
    bool Flag(const Value& v, bool& out, bool nullable) {
        if (v.type == Value::Null && nullable) {
            out = false;
            return true;
        }
        if (v.type != Value::Bool)
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotABoolean));
        out = v.boolean;
        return true;
    }
    // A wrong type and a text that ParseTime cannot read give the same reason. Null is a fault
    // too, since the times in use here are required fields.
    bool TimeValue(const Value& v, Time& out) {
        if (v.type != Value::String)
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_BadTime));
        const auto t = ParseTime(*v.text);
        if (!t) return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_BadTime));
        out = *t;
        return true;
    }
    // A number that must pass a test, or null where that keeps a default.
    template <typename Test>
    bool Checked(const Value& v, double& out, TextId reason, Test test) {
        // The type and float range are judged first, then the field's own test; out is written
        // only when both pass.
        double x = 0;
        if (!Number(v, x)) return false;
        if (!test(x)) return Fail(ValuePath(), Reason(reason));
        out = x;
        return true;
    }
    template <typename Test>
    bool Optional(const Value& v, std::optional<double>& out, TextId reason, Test test) {
        // Null means no value, the same as leaving the field out.
        if (v.type == Value::Null) {
            out.reset();
            return true;
        }
        double x = 0;
        if (!Checked(v, x, reason, test)) return false;
        out = x;
        return true;
    }
    template <typename Test>
    bool Defaulted(const Value& v, double& out, TextId reason, Test test) {
        if (v.type == Value::Null) return true;  // the default stays
        return Checked(v, out, reason, test);
    }
    bool Days(const Value& v, std::int32_t& out) {
        if (v.type == Value::Null) return true;
        double x = 0;
        if (!Number(v, x)) return false;
        // Accepts 1 to 2147483647. 30 and 30.0 pass; 0, 30.5 and negative numbers do not. The
        // upper bound also keeps the cast below within range.
        if (!v.integral || x < 1 || x > std::numeric_limits<std::int32_t>::max())
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_WholeDays));
        out = static_cast<std::int32_t>(x);
        return true;
    }
    // A field that holds an object, met with a plain value.
    bool NotAnObject(const Value& v, bool nullable) {
        // A proper object never gets here, because start_object opens a level for it. That leaves
        // null, which keeps the field as the fresh element has it, and everything else, which is a
        // fault.
        if (v.type == Value::Null && nullable) return true;
        return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotAnObject));
    }

    // Needed only to turn the parser's byte position into line and column; the text must outlive
    // the handler.
    std::string_view text_;
    std::vector<Level> stack_;
    // The element being read. start_object resets it and EndOf moves it into the record, so one of
    // each is enough however long the lists are.
    Machine machine_;
    Check check_;
    bool formatSeen_ = false;
    // Set by a data fault that came before Format and Version were both known. From then on the
    // walk stores nothing and judges only those two fields.
    bool skipping_ = false;
    // Ends the parse: the events return !stop_.
    bool stop_ = false;
    std::size_t skipDepth_ = 0;  // while skipping: how deep below the root's field
};

// These tests run after Number, so they see values within the float range. Positive and
// FactorRange exclude 0, while PhRange includes both of its ends.
constexpr auto Positive = [](double x) { return x > 0; };
constexpr auto NotNegative = [](double x) { return x >= 0; };
constexpr auto PhRange = [](double x) { return x >= 0 && x <= 14; };
constexpr auto FactorRange = [](double x) { return x > 0 && x <= 10; };
// °Brix is a mass fraction in percent: a reading lies between 0 and 100.
constexpr auto BrixRange = [](double x) { return x >= 0 && x <= 100; };

bool Handler::OnValue(const Value& v) {
    if (skipDepth_ > 0) return true;
    // The document is a single plain value, such as 5 or null, with no object around it.
    if (stack_.empty()) return Decisive("$", Reason(TextId::Pflegebuch_Read_NotAnObject));
    Level& top = stack_.back();
    if (IsArray(top.frame)) {
        // Counted before the fault is recorded, so that the path names this element: a bare 5 as
        // third entry of Maschinen is reported at "$.Maschinen[2]".
        ++top.count;
        Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotAnObject));
        return !stop_;
    }
    // While skipping, a value matters only when it belongs to Format or Version directly in the
    // root. The same names deeper down are passed over.
    if (skipping_ && (stack_.size() > 1 || (top.field != rFormat && top.field != rVersion)))
        return true;
    // What the field checks return is not used here: a bad value that comes before the Version
    // must not end the walk, and stop_ already holds that decision.
    switch (top.frame) {
        case Frame::Root:
            RootValue(top.field, v);
            break;
        case Frame::Machine:
            MachineValue(top.field, v);
            break;
        case Frame::Intervals:
            IntervalValue(top.field, v);
            break;
        case Frame::Check:
            CheckValue(top.field, v);
            break;
        case Frame::Visual:
            VisualValue(top.field, v);
            break;
        case Frame::Reading:
            ReadingValue(top.field, v);
            break;
        case Frame::Refill:
            RefillValue(top.field, v);
            break;
        case Frame::Machines:
        case Frame::Checks:
            break;
    }
    return !stop_;
}

bool Handler::RootValue(int field, const Value& v) {
    switch (field) {
        case rFormat:
            if (v.type != Value::String || *v.text != FormatName)
                return Decisive(ValuePath(), Reason(TextId::Pflegebuch_Read_WrongFormat));
            formatSeen_ = true;
            // The data fault came first and was kept. Now that the format is confirmed and the
            // version known, it is the answer and nothing further needs reading. The Version case
            // below does the same for the other order.
            if (error && version != 0) stop_ = true;
            return true;
        case rVersion: {
            if (v.type != Value::Number || !v.integral || v.number < 1 ||
                v.number > std::numeric_limits<int>::max())
                return Decisive(ValuePath(), Reason(TextId::Pflegebuch_Read_BadVersion));
            // Set before the comparison, so that the caller learns the file's version even when it
            // is refused as too new.
            version = static_cast<int>(v.number);
            if (version > CurrentVersion)
                return Decisive(ValuePath(), Reason(TextId::Pflegebuch_Read_NewerVersion,
                                                    {{"Version", std::to_string(version)},
                                                     {"Neueste", std::to_string(CurrentVersion)}}));
            if (error && formatSeen_) stop_ = true;
            return true;
        }
        // Maschinen or Pruefungen with something other than a list. Null is refused as well: an
        // empty list has to be written as one.
        default:
            return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NotAList));
    }
}

// Each case decides what null means for its field: a fault for the required ones, an empty text,
// the default, or no value for the rest.
bool Handler::MachineValue(int field, const Value& v) {
    Machine& m = machine_;
    switch (field) {
        case mId:
            return Id(v, m.id);
        case mName:
            if (!Text(v, m.Name, false)) return false;
            // Counts characters and not bytes: sixty "ü" take 120 bytes and still pass.
            if (const auto n = CharacterCount(m.Name); n < 1 || n > 60)
                return Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_NameLength));
            return true;
        case mNummer:
            return Text(v, m.Nummer, true);
        case mKuehlschmierstoff:
            return Text(v, m.Kuehlschmierstoff, true);
        case mVerantwortlich:
            return Text(v, m.Verantwortlich, true);
        case mBehaeltervolumen:
            return Checked(v, m.Behaeltervolumen, TextId::Pflegebuch_Read_AboveZero, Positive);
        case mSollkonzentration:
            return Checked(v, m.Sollkonzentration, TextId::Pflegebuch_Read_AboveZero, Positive);
        case mToleranz:
            return Defaulted(v, m.Toleranz, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case mRefraktometerfaktor:
            return Defaulted(v, m.Refraktometerfaktor, TextId::Pflegebuch_Read_FactorRange,
                             FactorRange);
        case mPhMin:
            return Defaulted(v, m.pHMin, TextId::Pflegebuch_Read_PhRange, PhRange);
        case mPhMax:
            return Defaulted(v, m.pHMax, TextId::Pflegebuch_Read_PhRange, PhRange);
        case mPhErstbefuellung:
            return Optional(v, m.pHErstbefuellung, TextId::Pflegebuch_Read_PhRange, PhRange);
        case mIntervalle:
            return NotAnObject(v, true);
        case mArchiviert:
            return Flag(v, m.archiviert, true);
        case mGeaendert:
            return TimeValue(v, m.geaendert);
        default:
            return true;
    }
}

bool Handler::IntervalValue(int field, const Value& v) {
    Intervals& i = machine_.Intervalle;
    switch (field) {
        case iSichtpruefung:
            return Days(v, i.Sichtpruefung);
        case iKonzentration:
            return Days(v, i.Konzentration);
        case iPh:
            return Days(v, i.pH);
        case iNitrit:
            return Days(v, i.Nitrit);
        default:
            return true;
    }
}

// The measurements are optional one by one; EndOf sees to it that a check holds at least one of
// its values. That Maschine names a machine cannot be judged here, since the checks may stand
// before the machines in the file.
bool Handler::CheckValue(int field, const Value& v) {
    Check& c = check_;
    switch (field) {
        case cId:
            return Id(v, c.id);
        case cMaschine:
            return Id(v, c.Maschine);
        case cZeitpunkt:
            return TimeValue(v, c.Zeitpunkt);
        case cPruefer:
            return Text(v, c.Pruefer, true);
        case cSichtpruefung:
        case cRefraktometer:
        case cNachfuellung:
            return NotAnObject(v, true);
        case cKonzentration:
            return Optional(v, c.Konzentration, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case cPh:
            return Optional(v, c.pH, TextId::Pflegebuch_Read_PhRange, PhRange);
        case cNitrit:
            return Optional(v, c.Nitrit, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case cNitrat:
            return Optional(v, c.Nitrat, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case cHaerte:
            return Optional(v, c.Haerte, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case cKeimzahl:
            return Optional(v, c.Keimzahl, TextId::Pflegebuch_Read_NotNegative, NotNegative);
        case cBemerkung:
            return Text(v, c.Bemerkung, true);
        case cGeaendert:
            return TimeValue(v, c.geaendert);
        default:
            return true;
    }
}

// The optional is filled at this point: start_object creates it before it opens this level. The
// same holds for the two functions below.
bool Handler::VisualValue(int field, const Value& v) {
    VisualCheck& s = *check_.Sichtpruefung;
    if (field == vAuffaellig) return Flag(v, s.auffaellig, false);
    return Text(v, s.Bemerkung, true);
}

bool Handler::ReadingValue(int field, const Value& v) {
    Reading& r = *check_.Refraktometer;
    switch (field) {
        case aAblesung:
            return Checked(v, r.Ablesung, TextId::Pflegebuch_Read_BrixRange, BrixRange);
        case aFaktor:
            return Optional(v, r.Faktor, TextId::Pflegebuch_Read_FactorRange, FactorRange);
        default:
            return Flag(v, r.verduennt, true);
    }
}

bool Handler::RefillValue(int field, const Value& v) {
    RefillRecord& n = *check_.Nachfuellung;
    if (field == nLiter) return Checked(v, n.Liter, TextId::Pflegebuch_Read_AboveZero, Positive);
    return Checked(v, n.Mischkonzentration, TextId::Pflegebuch_Read_NotNegative, NotNegative);
}

bool Handler::start_object(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (stack_.empty()) {
        stack_.push_back({Frame::Root});
        return true;
    }
    Level& top = stack_.back();
    // While skipping, a whole object is passed over by depth. One at Format or Version is let
    // through, because it must be reported as a wrong format or a bad version.
    if (skipping_ && !(stack_.size() == 1 && (top.field == rFormat || top.field == rVersion))) {
        skipDepth_ = 1;
        return true;
    }
    Frame child;
    switch (top.frame) {
        case Frame::Machines:
            ++top.count;
            // The previous element was moved from or left half read, so a fresh one is needed; it
            // also brings the defaults for fields that this object leaves out.
            machine_ = Machine{};
            child = Frame::Machine;
            break;
        case Frame::Checks:
            ++top.count;
            check_ = Check{};
            child = Frame::Check;
            break;
        case Frame::Machine:
            if (top.field != mIntervalle) return CompoundWhereValue();
            child = Frame::Intervals;
            break;
        case Frame::Check:
            if (top.field == cSichtpruefung) {
                // Created before the level is pushed, since VisualValue dereferences it. An empty
                // object thus still reaches end_object, which reports the missing auffaellig.
                check_.Sichtpruefung.emplace();
                child = Frame::Visual;
            } else if (top.field == cRefraktometer) {
                check_.Refraktometer.emplace();
                child = Frame::Reading;
            } else if (top.field == cNachfuellung) {
                check_.Nachfuellung.emplace();
                child = Frame::Refill;
            } else {
                return CompoundWhereValue();
            }
            break;
        // An object in a place that has no use for one, such as at Maschinen in the root or inside
        // Intervalle.
        default:
            return CompoundWhereValue();
    }
    // Adding a level may move the others, so top must not be used after this line.
    stack_.push_back({child});
    return true;
}

bool Handler::start_array(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (stack_.empty()) {
        // The document itself is a list: no care record, whatever it holds.
        return Decisive("$", Reason(TextId::Pflegebuch_Read_NotAnObject));
    }
    Level& top = stack_.back();
    if (skipping_ && !(stack_.size() == 1 && (top.field == rFormat || top.field == rVersion))) {
        skipDepth_ = 1;
        return true;
    }
    // The only two places where a list belongs. A list anywhere else, one directly inside another
    // list included, is judged as a wrong value below.
    if (top.frame == Frame::Root && (top.field == rMaschinen || top.field == rPruefungen)) {
        stack_.push_back({top.field == rMaschinen ? Frame::Machines : Frame::Checks});
        return true;
    }
    return CompoundWhereValue();
}

bool Handler::key(string_t& name) {
    if (skipDepth_ > 0) return true;
    Level& top = stack_.back();
    // Deeper levels are not followed while skipping; in the root the names are still read, to find
    // Format and Version.
    if (skipping_ && stack_.size() > 1) return true;
    const auto fields = FieldsOf(top.frame);
    int field = -1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == name) {
            field = static_cast<int>(i);
            break;
        }
    }
    if (field < 0) {
        // Forgets the previous field. Otherwise the value of an unknown name after "Format" would
        // be judged as a second Format while the walk goes on.
        top.field = -1;
        // Where the walk goes on, the field's value is skipped like everything after a fault.
        Fail(FieldPath(name), Reason(TextId::Pflegebuch_Read_UnknownField));
        return !stop_;
    }
    // Set before the test for a repeat, so that ValuePath names the repeated field.
    top.field = field;
    // The parser passes on repeated names as they come. Without this the last value would win
    // silently.
    if (top.seen & Bit(field)) {
        Fail(ValuePath(), Reason(TextId::Pflegebuch_Read_FieldTwice));
        return !stop_;
    }
    top.seen |= Bit(field);
    return true;
}

bool Handler::end_object() {
    if (skipDepth_ > 0) {
        --skipDepth_;
        return true;
    }
    Level& top = stack_.back();
    // An inner object that was open when the fault came is closed without checks and without being
    // stored.
    if (skipping_ && stack_.size() > 1) {
        stack_.pop_back();
        return true;
    }
    top.field = -1;
    const std::uint32_t missing = RequiredOf(top.frame) & ~top.seen;
    if (missing != 0) {
        // The lowest missing bit is the first missing field in table order: a machine without Name
        // (bit 1) and geaendert (bit 14) is reported for Name.
        const auto first = static_cast<std::size_t>(std::countr_zero(missing));
        // Format and Version say what the file is: without them it is no care record.
        if (top.frame == Frame::Root && first <= rVersion)
            return Decisive(FieldPath(RootFields[first]), Reason(TextId::Pflegebuch_Read_Missing));
        Fail(FieldPath(FieldsOf(top.frame)[first]), Reason(TextId::Pflegebuch_Read_Missing));
        if (stop_) return false;
    }
    // The missing field above may have switched to skipping just now; the object is then closed
    // without going through EndOf, so it is not stored.
    if (skipping_) {
        const bool root = top.frame == Frame::Root;
        stack_.pop_back();
        return !(root && error);
    }
    // Runs before the level is popped, because its fault paths are built from the stack.
    EndOf(top);
    stack_.pop_back();
    return !stop_;
}

// What an object says as a whole, once all its fields are read.
bool Handler::EndOf(Level& level) {
    switch (level.frame) {
        case Frame::Machine:
            // Judged at the end because the two may come in any order, and with the defaults in
            // place: a file that gives only pHMin is compared with the default pHMax. Equal values
            // are refused.
            if (!(machine_.pHMin < machine_.pHMax)) {
                // Points the path at pHMin, whichever field was read last.
                level.field = mPhMin;
                return Fail(Path(stack_.size()), Reason(TextId::Pflegebuch_Read_PhMinBelowMax));
            }
            record.Maschinen.push_back(std::move(machine_));
            return true;
        case Frame::Check: {
            const Check& c = check_;
            // A Bemerkung alone does not make a check. The fault belongs to no single field, so
            // the path stops at the element, as in "$.Pruefungen[3]".
            if (!c.Sichtpruefung && !c.Refraktometer && !c.Konzentration && !c.pH && !c.Nitrit &&
                !c.Nitrat && !c.Haerte && !c.Keimzahl && !c.Nachfuellung)
                return Fail(Path(stack_.size() - 1), Reason(TextId::Pflegebuch_Read_NoValue));
            record.Pruefungen.push_back(std::move(check_));
            return true;
        }
        default:
            return true;
    }
}

// Called by the parser when the text is not JSON. It replaces a data fault kept so far and always
// ends the reading.
bool Handler::parse_error(std::size_t position, const std::string&,
                          const nlohmann::detail::exception&) {
    // While skipping, the stack no longer follows the place in the text, so its path would
    // mislead; only the line and column are exact then.
    std::string path = skipping_ ? std::string("$") : ValuePath();
    // Reading past the last byte counts as one more, which gives size + 1 when the text ends too
    // early.
    if (position >= text_.size() + 1 || position == 0) {
        // The text as a whole is cut short: no one place to name.
        error = ReadError{"", Reason(TextId::Pflegebuch_Read_CutShort)};
        return false;
    }
    // The position counts the bytes read, the faulty one included.
    const std::string_view before = text_.substr(0, position - 1);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column =
        1 +
        CharacterCount(lineStart == std::string_view::npos ? before : before.substr(lineStart + 1));
    error = ReadError{std::move(path),
                      Reason(TextId::Pflegebuch_Read_Syntax, {{"Zeile", std::to_string(line)},
                                                              {"Spalte", std::to_string(column)}})};
    return false;
}

// The first id that an earlier element already has, by position in the list.
template <typename Item>
std::optional<ReadError> FindDuplicate(const std::vector<Item>& items, std::string_view list) {
    // Sorts positions and not the items, so the record keeps the file's order. The limit on the
    // text's size keeps the number of items well within 32 bits.
    std::vector<std::uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    // Equal ids end up side by side, and the stable sort leaves them in file order. Ids A, B, A, B
    // give the order 0, 2, 1, 3.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return items[a].id < items[b].id; });
    std::optional<std::pair<std::uint32_t, std::uint32_t>> first;  // (repeat, original)
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (items[order[k]].id != items[order[k - 1]].id) continue;
        // The group's first member is its earliest; each later one is a repeat of it.
        std::size_t g = k - 1;
        while (g > 0 && items[order[g - 1]].id == items[order[k]].id) --g;
        // Of all repeats, the one that stands first in the file is reported. In the example these
        // are 2 (of 0) and 3 (of 1), so the fault is at [2].id and refers to [0].
        if (!first || order[k] < first->first) first = {{order[k], order[g]}};
    }
    if (!first) return std::nullopt;
    const std::string at = "$." + std::string(list) + "[";
    return ReadError{at + std::to_string(first->first) + "].id",
                     Reason(TextId::Pflegebuch_Read_IdTwice,
                            {{"Id", items[first->first].id},
                             {"Pfad", at + std::to_string(first->second) + "]"}})};
}

}  // namespace

// Size first, then the walk with its checks on single elements, then what only the whole record
// can show: ids that occur twice, and checks whose machine is not there. The first fault ends it,
// and the result then has no record.
ReadResult ReadCareRecord(std::string_view text) {
    ReadResult result;
    if (text.size() > MaxFileBytes) {
        result.error = {"", Reason(TextId::Pflegebuch_Read_FileTooLarge,
                                   {{"Grenze", std::to_string(MaxFileMebibytes)}})};
        return result;
    }
    Handler handler(text);
    // The final true makes the parser refuse anything but white space after the document.
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &handler,
                                                  nlohmann::json::input_format_t::json, true);
    // Copied before the faults are looked at, so that a refused file still reports its version
    // where it was read.
    result.version = handler.version;
    if (!parsed || handler.error) {
        result.error =
            handler.error.value_or(ReadError{"$", Reason(TextId::Pflegebuch_Read_CutShort)});
        return result;
    }
    CareRecord& record = handler.record;
    if (auto duplicate = FindDuplicate(record.Maschinen, "Maschinen")) {
        result.error = std::move(*duplicate);
        return result;
    }
    if (auto duplicate = FindDuplicate(record.Pruefungen, "Pruefungen")) {
        result.error = std::move(*duplicate);
        return result;
    }
    // The keys are views of the ids in record, so the table must not be used after the record is
    // moved at the end.
    std::unordered_map<std::string_view, std::uint32_t> machines;
    machines.reserve(record.Maschinen.size());
    for (const Machine& m : record.Maschinen) machines.emplace(m.id, 0);
    for (std::size_t i = 0; i < record.Pruefungen.size(); ++i) {
        const Check& c = record.Pruefungen[i];
        // Possible only now, as the file may list Pruefungen before Maschinen. Archived machines
        // count as present.
        if (!machines.contains(c.Maschine)) {
            result.error = {"$.Pruefungen[" + std::to_string(i) + "].Maschine",
                            Reason(TextId::Pflegebuch_Read_NoSuchMachine, {{"Id", c.Maschine}})};
            return result;
        }
    }
    result.record = std::move(record);
    return result;
}

}  // namespace kolvaron::pflegebuch
