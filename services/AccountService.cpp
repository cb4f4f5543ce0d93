#include "services/AccountService.h"

#include "contracts/kvar/KvarRecord01.h"
#include "services/ApiConstants.h"
#include "services/PrimaryApiClient.h"
#include "services/ResponseReading.h"

using namespace KVAR::ApiModels;
using Platform::Task;
using ServicesDetail::FlagIfSuccess;
using ServicesDetail::ReadIfSuccess;

Task<std::optional<KvarRecord02>> AccountService::LoginAsync(std::string userName, std::string password) {
    KvarRecord01 login;
    login.FirstText = std::move(userName);
    login.SecondText = std::move(password);
    const auto reply = ReadIfSuccess<KvarRecord02>(PrimaryApiClient::PostJsonAsync(ApiConstants::LoginPath, login));
    co_return co_await reply;
}

Task<bool> AccountService::SendUserNameAsync(std::string userName) {
    KvarRecord01 request;
    request.FirstText = std::move(userName);
    const auto reply = FlagIfSuccess(PrimaryApiClient::PostJsonAsync(ApiConstants::SendUserNamePath, request));
    co_return co_await reply;
}
