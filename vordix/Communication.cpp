/*
 * Forwards file, web and mail requests to a platform implementor that the factory makes; without a
 * factory instance, openFile and canSendMail return false and openUrl and sendMail do nothing.
 */
#include "vordix/Communication.h"

#include "vordix/ImplementorFactory.h"

VORDIX_COMMUNICATION::VORDIX_COMMUNICATION()
{
    if (auto* factory = VORDIX_IMPLEMENTORFACTORY::instance())
        imp_.reset(factory->createCommunication());
}

VORDIX_COMMUNICATION::~VORDIX_COMMUNICATION() = default;

bool VORDIX_COMMUNICATION::openFile(const VORDIX_FILE& file, bool tellFailure)
{
    return imp_ && imp_->openFile(file, tellFailure);
}

void VORDIX_COMMUNICATION::openUrl(const std::wstring& url)
{
    if (imp_)
        imp_->openUrl(url);
}

void VORDIX_COMMUNICATION::sendMail(const std::wstring& recipient, const std::wstring& subject, const std::string& body,
                                    const unsigned char* attachment, int attachmentSize,
                                    const std::wstring& attachmentName)
{
    // The implementor's extra int parameter always receives 0 from here.
    if (imp_)
        imp_->sendMail(recipient, subject, body, attachment, attachmentSize, 0, attachmentName);
}

bool VORDIX_COMMUNICATION::canSendMail() const { return imp_ && imp_->canSendMail(); }
