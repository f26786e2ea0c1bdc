#pragma once
// How an operation of the system tells its caller that it failed: one convention for the whole
// code base.
//
//  - Failure is exceptional (the caller cannot go on: a damaged release file, a settings
//    store that cannot be written, a folder that cannot be made): the operation throws an
//    EMovraError (platform/MovraError.h) or one of its kin.
//  - The only way to fail is "there is none" (a lookup, a setting not written yet):
//    std::optional<T>.
//  - Failure is ordinary and the caller may need to know why (a copy, a probe, a check before
//    a start): TResult<T>, the value or the error that tells why. The error is kept as the
//    exception the operation would have thrown, so a caller for which the failure is
//    exceptional after all calls OrThrow() and the error goes on as if it had been thrown.
//
// Core code reports and never decides on a box: it throws or returns, and the caller decides
// whether a box is shown. Where the system's own texts need a box from core code, the caller
// passes the platform::TMessages it wants them in (platform/TMessages.h).

#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace movra::platform {

namespace detail {

// what() of an error; "Unknown error" for a thrown object that is no std::exception.
inline std::string ErrorTextOf(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

// Calls handle(const std::exception&) with `error` when it is one.
template <class F> void WithError(const std::exception_ptr& error, F&& handle) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        handle(e);
    } catch (...) {
    }
}

} // namespace detail

// The value of a successful operation, or the error of a failed one (never both, never
// neither). Copyable when T is.
template <class T = void> class TResult {
public:
    TResult(T value) : value_(std::move(value)) {}

    // A failed result holding `error` (not null).
    static TResult Failure(std::exception_ptr error) { return TResult(std::move(error)); }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    static TResult Failure(E error) { return TResult(std::make_exception_ptr(std::move(error))); }

    bool Ok() const { return !error_; }
    explicit operator bool() const { return Ok(); }

    // The value; a failed result throws its error.
    T& OrThrow() & {
        Rethrow();
        return *value_;
    }
    const T& OrThrow() const& {
        Rethrow();
        return *value_;
    }
    T OrThrow() && {
        Rethrow();
        return std::move(*value_);
    }
    T& operator*() & { return OrThrow(); }
    const T& operator*() const& { return OrThrow(); }
    T* operator->() { return &OrThrow(); }
    const T* operator->() const { return &OrThrow(); }

    // The error; null for a successful result.
    const std::exception_ptr& Error() const { return error_; }
    // The error's text; empty for a successful result.
    std::string ErrorText() const { return detail::ErrorTextOf(error_); }
    // Calls handle(const std::exception&) with the error of a failed result.
    template <class F> void IfFailed(F&& handle) const {
        detail::WithError(error_, std::forward<F>(handle));
    }

private:
    explicit TResult(std::exception_ptr error) : error_(std::move(error)) {}
    void Rethrow() const {
        if (error_)
            std::rethrow_exception(error_);
    }

    std::optional<T> value_;
    std::exception_ptr error_;
};

// The result of an operation that gives nothing but success or failure.
template <> class TResult<void> {
public:
    TResult() = default;

    static TResult Failure(std::exception_ptr error) { return TResult(std::move(error)); }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    static TResult Failure(E error) { return TResult(std::make_exception_ptr(std::move(error))); }

    bool Ok() const { return !error_; }
    explicit operator bool() const { return Ok(); }
    // A failed result throws its error.
    void OrThrow() const {
        if (error_)
            std::rethrow_exception(error_);
    }
    const std::exception_ptr& Error() const { return error_; }
    std::string ErrorText() const { return detail::ErrorTextOf(error_); }
    template <class F> void IfFailed(F&& handle) const {
        detail::WithError(error_, std::forward<F>(handle));
    }

private:
    explicit TResult(std::exception_ptr error) : error_(std::move(error)) {}

    std::exception_ptr error_;
};

// Runs `action` and returns what it gives as a result: an exception of class E (and its kin)
// becomes the failure, any other exception passes on.
template <class E, class F> auto Catching(F&& action) -> TResult<std::invoke_result_t<F>> {
    using R = TResult<std::invoke_result_t<F>>;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            std::forward<F>(action)();
            return R();
        } else {
            return R(std::forward<F>(action)());
        }
    } catch (const E&) {
        return R::Failure(std::current_exception());
    }
}

} // namespace movra::platform
