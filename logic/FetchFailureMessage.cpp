#include "FetchFailureMessage.h"

#include "Messages.h"

namespace ravelkit {

std::string FetchFailureMessage(const FetchError& error) {
    switch (error.kind) {
        case FetchFailure::TimedOut:
            return Messages::ServiceTimedOut;
        case FetchFailure::ProxyRefused:
            // A proxy that cannot be named is still a proxy that refused.
            return std::string(Messages::ProxyRefusedBefore) + (error.proxy.empty() ? "" : " " + error.proxy) +
                   Messages::ProxyRefusedAfter;
        case FetchFailure::CertificateRefused:
            return Messages::CertificateRefused;
        case FetchFailure::Unreachable:
        case FetchFailure::BadAnswer:
            break;
    }
    return Messages::ServiceUnreachable;
}

}  // namespace ravelkit
