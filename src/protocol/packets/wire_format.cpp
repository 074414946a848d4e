// How the records of the catalogue travel: replies and elements as JSON, forms as url-encoded fields. The server links
// this file, so it depends on the engine alone.

#include "engine/net/web_request.h"
#include "protocol/packets/pages.h"

namespace Tumbleroo::OutGame {
namespace {

// Chosen for everything but a plain std::vector. An OptionalList lands here too, so ReadValue
// alone decides how it is read.
template <class T>
void ReadField(const Value& value, T& out) {
  ReadValue(value, out);
}

/// A null entry stands for no element at all.
template <class T>
void ReadField(const Value& value, std::vector<T>& out) {
  // Replaces what the list held. Null entries leave no gap: [7, null, 9] becomes 7, 9, so an index
  // in the record need not match the index in the JSON.
  out.clear();
  for (const Value& item : value.items()) {
    if (!item.IsNull()) ReadValue(item, out.emplace_back());
  }
}

class JsonReader {
 public:
  explicit JsonReader(const Value& object) : object_(object) {
    if (!object.IsMap()) object.Fail("expected an object");
  }
  template <class T>
  void operator()(std::string_view name, T& field) const {
    // A key that is absent leaves the field as it was: the default in a fresh record, the old
    // value in a reused one. Keys that no field asks for are ignored.
    if (const Value* value = object_.Find(name)) ReadField(*value, field);
  }

 private:
  // Not a copy, so the value must outlive the reader.
  const Value& object_;
};

struct JsonWriter {
  template <class T>
  void operator()(std::string_view name, const T& field) {
    // Fields are written even when they hold their defaults.
    object.Set(name, ToValue(field));
  }
  Value object = Value::Map();
};

/// A field whose name is a keyword of the language is declared with a trailing underscore.
std::string WireName(std::string_view name) {
  // Drops one underscore at most: "class_" travels as "class", and "uid" stays as it is.
  if (name.ends_with('_')) name.remove_suffix(1);
  return std::string(name);
}

// The overload decides the format: an int or a std::string goes out as a plain field, anything
// else as JSON text. A std::string_view or a bool would match the template better than the other
// two and so become JSON as well.
struct FormWriter {
  void operator()(std::string_view name, int number) { form.AddField(WireName(name), number); }
  void operator()(std::string_view name, const std::string& text) { form.AddField(WireName(name), text); }
  template <class List>
  void operator()(std::string_view name, const List& list) {
    form.AddField(WireName(name), ToJson(list));
  }
  WebForm form;
};

class FormReader {
 public:
  explicit FormReader(const WebForm& form) : form_(form) {}

  void operator()(std::string_view name, int& number) const {
    const std::optional<int> parsed = ParseInt(Find(name));
    if (!parsed) Refuse(name, "is not a whole number");
    number = *parsed;
  }
  void operator()(std::string_view name, std::string& text) const { text = Find(name); }
  template <class List>
  void operator()(std::string_view name, List& list) const {
    // Looked up outside the try; inside it, the error for a missing field would be caught and
    // reported as an improper list.
    const std::string& text = Find(name);
    try {
      ReadField(ParseJson(text), list);
    } catch (const DataError&) {
      // Throws a new DataError that names the field in place of the parser's own message.
      Refuse(name, "is not a proper list");
    }
  }

 private:
  const std::string& Find(std::string_view name) const {
    // Searches by the name that FormWriter used. If a name occurs twice, the first entry counts.
    const auto found = std::ranges::find(form_.fields(), WireName(name), &WebForm::Field::first);
    if (found == form_.fields().end()) Refuse(name, "is missing");
    return found->second;
  }
  [[noreturn]] static void Refuse(std::string_view name, std::string_view problem) {
    throw DataError(Format("the field {0} {1}", WireName(name), problem));
  }

  const WebForm& form_;
};

// Writer and reader share this order. With ukey 5 and uid 9, a UkeyUid form gives ukey=5, uid=9
// and a UidUkey form uid=9, ukey=5; a Uid form gives the uid alone and an Anonymous one nothing.
template <class Form, class Visitor>
void VisitIdentity(Form& form, Visitor& visit) {
  if constexpr (std::derived_from<Form, UkeyUid>) visit("ukey", form.ukey);
  if constexpr (std::derived_from<Form, Uid>) visit("uid", form.uid);
  // UkeyUid derives from UidUkey, so without the exclusion its ukey would be visited twice.
  if constexpr (std::derived_from<Form, UidUkey> && !std::derived_from<Form, UkeyUid>) visit("ukey", form.ukey);
}

/// The friend pages name the platform ahead of the identity, and the platform chooses the key of the ids.
template <class Form>
concept FriendIdsForm = requires(Form form) { form.isFacebook; };

constexpr std::string_view kFacebook = "facebook";
constexpr std::string_view kLumio = "lumio";
// Used in both directions, so the ids are looked for under the key they were written with.
std::string_view FriendIdsKey(bool isFacebook) { return isFacebook ? "sns_uid" : "playerid"; }

template <class Form, class Fields>
WebForm WriteFormOf(const Form& form, Fields visitFields) {
  FormWriter write;
  if constexpr (FriendIdsForm<Form>) {
    // The conversion to std::string picks the plain text overload; the bare string_view would be
    // sent as JSON.
    write("platform_name", std::string(form.isFacebook ? kFacebook : kLumio));
    VisitIdentity(form, write);
    // This branch does not call visitFields. A field added to a friend form travels only if it is
    // also written here and read in ReadFormOf.
    write(FriendIdsKey(form.isFacebook), form.playerid);
  } else {
    VisitIdentity(form, write);
    visitFields(form, write);
  }
  // A member of a local is not moved implicitly on return; without std::move the form would be
  // copied.
  return std::move(write.form);
}

template <class Form, class Fields>
void ReadFormOf(Form& form, const WebForm& fields, Fields visitFields) {
  // A field that is refused throws part way, and the fields read before it have already been
  // overwritten.
  const FormReader read(fields);
  VisitIdentity(form, read);
  if constexpr (FriendIdsForm<Form>) {
    std::string platform;
    read("platform_name", platform);
    // Checked before the name is reduced to a bool, since any unknown platform would otherwise
    // pass as kLumio.
    if (platform != kFacebook && platform != kLumio) throw DataError("the field platform_name names no platform");
    form.isFacebook = platform == kFacebook;
    // Needs isFacebook from the line above: "facebook" leads to sns_uid, the other platform to
    // playerid.
    read(FriendIdsKey(form.isFacebook), form.playerid);
  } else {
    visitFields(form, read);
  }
}

}  // namespace

// Both parameters are deduced, so one field list serves ToForm with a const record and ReadForm
// with a mutable one. A page without fields leaves them unused.
#define VISITOR(fields) []([[maybe_unused]] auto& record, [[maybe_unused]] auto& visit) { VISITS(fields) }

#define ELEMENT(name, fields)                               \
  void name::Read(const Value& value, const ReadContext&) { \
    const JsonReader visit(value);                          \
    name& record = *this;                                   \
    VISITS(fields)                                          \
  }                                                         \
  Value name::Write() const {                               \
    JsonWriter visit;                                       \
    const name& record = *this;                             \
    VISITS(fields)                                          \
    return std::move(visit.object);                         \
  }

// The error is visited ahead of the page's own reply fields. ToForm and ReadForm expand the same
// field list, which keeps them inverse to each other when a field is added to a page.
#define PAGE(name, Identity, form, reply)                                                                         \
  void cs_##name##_c::Read(const Value& value, const ReadContext&) {                                              \
    const JsonReader visit(value);                                                                                \
    cs_##name##_c& record = *this;                                                                                \
    VISITS(INT(error) reply)                                                                                      \
  }                                                                                                               \
  Value cs_##name##_c::Write() const {                                                                            \
    JsonWriter visit;                                                                                             \
    const cs_##name##_c& record = *this;                                                                          \
    VISITS(INT(error) reply)                                                                                      \
    return std::move(visit.object);                                                                               \
  }                                                                                                               \
  cs_##name##_s::cs_##name##_s(const IUserInfo& sender PARAMETERS(form)) : Identity(sender) INITIALIZERS(form) {} \
  WebForm cs_##name##_s::ToForm() const { return WriteFormOf(*this, VISITOR(form)); }                             \
  void cs_##name##_s::ReadForm(const WebForm& fields) { ReadFormOf(*this, fields, VISITOR(form)); }
#include "protocol/packets/expand.inc"

}  // namespace Tumbleroo::OutGame
