/*
 * Passes a second process's request to the running instance over its channel, in at most two
 * messages. The first carries no URL and shows whether the instance responds; the URL follows only
 * once that one has succeeded. On failure the error names the stage that failed, and a repeated
 * call begins again with the first message.
 */
#include "startup/single_instance.h"

#include "platform/instance_channel.h"
#include "startup/instance_inbox.h"

namespace brevanic::startup {

bool handOverToRunningInstance(const std::filesystem::path& directory,
                               const std::string& installUrl, std::string& error) {
  platform::InstanceChannelClient client(directory, kInstanceName);
  if (!client.connected()) {
    error = "the running instance does not answer (" + client.error().message() + ")";
    return false;
  }
  platform::InstanceMessage message;
  if (!client.send(message)) {
    error = "the running instance did not answer";
    return false;
  }
  if (installUrl.empty())
    return true;
  message.kind = platform::InstanceMessage::Kind::copy_data;
  message.code = kInstallUrlDataCode;
  message.data = installUrl;
  if (!client.send(message)) {
    error = "the running instance did not take the install URL";
    return false;
  }
  return true;
}

}  // namespace brevanic::startup
