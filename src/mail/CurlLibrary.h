#pragma once
// The SMTP sender's libcurl, opened by name when the first message is sent. The program does
// not link it: libcurl and the thirty libraries it needs (TLS, Kerberos, LDAP, SSH and more)
// would otherwise be loaded and relocated at every start, before the window shows, though
// most runs never send an e-mail.

#include <curl/curl.h>

namespace movra::mail {

// libcurl's functions that the sender calls.
struct TCurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_free) mime_free;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filename) mime_filename;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_encoder) mime_encoder;
};

// The library, opened and initialized (curl_global_init) once per process; null when it
// cannot be opened or lacks one of the functions. Thread-safe.
const TCurlApi* Curl();
// Why Curl() is null: the loader's message naming the library. Empty while it is not.
const char* CurlLoadError();

} // namespace movra::mail
