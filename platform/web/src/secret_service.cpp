// The Secret Service calls of the keyring: libsecret's synchronous calls,
// each cancelled when it has not answered in time (a locked keyring that
// wants a prompt nobody can answer, a bus that does not reply). The caller
// has found a session bus to reach it through.
#include "web_backend.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::web_backend {
namespace {

constexpr std::chrono::seconds kKeyringWait{10};

const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "org.lumaro.Secret";
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &schema;
}

// Cancels its call when the wait is over.
class Deadline {
 public:
  Deadline() : cancellable_(g_cancellable_new()), watch_([this] { Watch(); }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watch_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  GCancellable* cancellable() const { return cancellable_; }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (!ended_.wait_for(lock, kKeyringWait, [this] { return done_; })) g_cancellable_cancel(cancellable_);
  }
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watch_;
};

// The attributes of one value; the texts are borrowed.
class Attributes {
 public:
  Attributes(const std::string& folder, std::string_view name) : name_(name) {
    table_ = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table_, const_cast<char*>("folder"), const_cast<char*>(folder.c_str()));
    g_hash_table_insert(table_, const_cast<char*>("name"), const_cast<char*>(name_.c_str()));
  }
  ~Attributes() { g_hash_table_unref(table_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  GHashTable* get() const { return table_; }

 private:
  std::string name_;
  GHashTable* table_;
};

// True when the call answered; its error, if any, is let go.
bool Answered(GError* error) {
  if (error == nullptr) return true;
  g_error_free(error);
  return false;
}

}  // namespace

detail::KeyringLookup LookUpInKeyring(const std::string& folder, std::string_view name) {
  detail::KeyringLookup lookup;
  const Attributes attributes(folder, name);
  const Deadline deadline;
  GError* error = nullptr;
  SecretValue* value = secret_password_lookupv_binary_sync(Schema(), attributes.get(), deadline.cancellable(), &error);
  lookup.reached = Answered(error);
  if (value != nullptr) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    lookup.value = std::string(bytes, length);
    secret_value_unref(value);  // libsecret wipes its copy
  }
  return lookup;
}

bool StoreInKeyring(const std::string& folder, std::string_view name, std::string_view value) {
  const Attributes attributes(folder, name);
  const std::string label = "Lumaro: " + std::string(name);
  SecretValue* secret = secret_value_new(value.data(), gssize(value.size()), "text/plain");
  const Deadline deadline;
  GError* error = nullptr;
  const gboolean stored = secret_password_storev_binary_sync(Schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                                             label.c_str(), secret, deadline.cancellable(), &error);
  secret_value_unref(secret);
  return Answered(error) && stored;
}

bool ClearFromKeyring(const std::string& folder, std::string_view name) {
  const Attributes attributes(folder, name);
  const Deadline deadline;
  GError* error = nullptr;
  secret_password_clearv_sync(Schema(), attributes.get(), deadline.cancellable(), &error);
  return Answered(error);
}

}  // namespace platform::web_backend
