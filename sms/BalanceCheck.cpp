/*
 * Checks an SMS gateway account through one GatewayGet request. start checks the base URL and asks
 * the balance page; the request's finished signal becomes a single done result.
 */
#include "sms/BalanceCheck.h"

#include "sms/GatewayReply.h"
#include "sms/GatewayRequest.h"

namespace lanze {

BalanceCheck::BalanceCheck(QObject* parent) : QObject(parent) {
    connect(&get_, &GatewayGet::finished, this, [this](const GatewayGet::Result& r) {
        if (!r.answered) {
            emit done(Result::NoGateway);
            return;
        }
        // Any HTTP answer counts as answered, whatever its status; only the page text decides
        // between Valid and Refused.
        emit done(GatewayReply::balancePageValid(GatewayReply::pageText(r.body)) ? Result::Valid
                                                                                 : Result::Refused);
    });
}

void BalanceCheck::start(const QString& base, const SmsAccount& account) {
    // A second start while a request runs emits nothing; only the first request's done arrives.
    if (busy()) {
        return;
    }
    if (!GatewayRequest::validBase(base)) {
        emit done(Result::NoGateway);
        return;
    }
    get_.start(GatewayRequest::balance(base, account), timeoutMs_);
}

}  // namespace lanze
